/**
 * The outline of a bar from (x, y), `width` across and `height` down, whose two corners at its
 * outer end (the top of a column, the right of a bar across) are rounded with `radius`.
 */
export function barPath(x: number, y: number, width: number, height: number, radius: number, end: 'top' | 'right'): string {
  const r = Math.max(0, Math.min(radius, end === 'top' ? width / 2 : height / 2, end === 'top' ? height : width));
  const [right, bottom] = [x + width, y + height];
  if (r === 0) return `M${x},${y}H${right}V${bottom}H${x}Z`;
  if (end === 'top') {
    return `M${x},${bottom}V${y + r}A${r},${r} 0 0 1 ${x + r},${y}H${right - r}A${r},${r} 0 0 1 ${right},${y + r}V${bottom}Z`;
  }
  return `M${x},${y}H${right - r}A${r},${r} 0 0 1 ${right},${y + r}V${bottom - r}A${r},${r} 0 0 1 ${right - r},${bottom}H${x}Z`;
}
