/** A small round mark in a category's colour. */
export function CategoryDot({ color }: { color: string }) {
  return <span className="inline-block size-2 shrink-0 rounded-full" style={{ backgroundColor: color }} aria-hidden="true" />;
}
