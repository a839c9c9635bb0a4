// Where the names of a pie's slices go. The pie of the harvest page sits in a card barely wider
// than the pie itself, so names cannot stand outside it: each goes inside, on its slice's middle
// ray, at the first distance from the centre where its box overlaps no earlier name and stays
// inside the chart. A name with no such place is left to the legend and the tooltip.

export interface PieSlice {
  name: string;
  value: number;
}

export interface PieFrame {
  /** The centre; the chart's drawing area is twice as wide and twice as high. */
  cx: number;
  cy: number;
  radius: number;
  fontSize: number;
}

export interface LabelSpot {
  /** The centre of the name's box. */
  x: number;
  y: number;
}

interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

// Distances from the centre tried in turn, as shares of the radius: the middle of the ring first.
const distances = [0.6, 0.45, 0.75, 0.3, 0];
// An upper bound of a sans-serif letter's width, so that a box never comes out smaller than its text.
const letterWidth = 0.62;
const lineHeight = 1.25;

const overlaps = (a: Box, b: Box) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

/**
 * The centre of each slice's name, or null for a name that fits nowhere. Slices run counter-clockwise
 * from three o'clock over the whole circle, each in proportion to its value, as the chart draws them.
 */
export function pieLabelSpots(slices: readonly PieSlice[], { cx, cy, radius, fontSize }: PieFrame): (LabelSpot | null)[] {
  const total = slices.reduce((sum, slice) => sum + slice.value, 0);
  const placed: Box[] = [];
  let start = 0;
  return slices.map(({ name, value }) => {
    const sweep = total > 0 ? (value / total) * 2 * Math.PI : 0;
    const middle = start + sweep / 2;
    start += sweep;
    const halfWidth = (name.length * fontSize * letterWidth) / 2;
    const halfHeight = (fontSize * lineHeight) / 2;
    for (const share of distances) {
      const x = cx + Math.cos(middle) * radius * share;
      const y = cy - Math.sin(middle) * radius * share;
      const box = { left: x - halfWidth, top: y - halfHeight, right: x + halfWidth, bottom: y + halfHeight };
      const inside = box.left >= 0 && box.top >= 0 && box.right <= 2 * cx && box.bottom <= 2 * cy;
      if (inside && !placed.some((other) => overlaps(box, other))) {
        placed.push(box);
        return { x, y };
      }
    }
    return null;
  });
}
