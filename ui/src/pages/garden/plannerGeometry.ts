// The garden map's arithmetic: feet to drawing pixels, the drawing's size, the zoom steps and the
// choice of the bed that a dragged chip would land on.
import type { Bed } from '../../lib/shapes';

export const pixelsPerFoot = 40;

/** Room kept right of and below the farthest bed, in drawing pixels. */
const margin = 60;

export interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

type Placed = Pick<Bed, 'x' | 'y' | 'length_ft' | 'width_ft'>;

export function bedRect(bed: Placed): Rect {
  return {
    left: bed.x * pixelsPerFoot,
    top: bed.y * pixelsPerFoot,
    width: bed.length_ft * pixelsPerFoot,
    height: bed.width_ft * pixelsPerFoot,
  };
}

/** 800 × 500 without beds; otherwise the farthest right and bottom edges (never below 0) plus the margin. */
export function drawingSize(beds: readonly Placed[]): { width: number; height: number } {
  if (beds.length === 0) return { width: 800, height: 500 };
  const right = Math.max(0, ...beds.map((b) => b.x + b.length_ft));
  const bottom = Math.max(0, ...beds.map((b) => b.y + b.width_ft));
  return { width: margin + right * pixelsPerFoot, height: margin + bottom * pixelsPerFoot };
}

/** Where the i-th planting of a bed is drawn in the picture: blocks of 32 × 10, four to a row. */
export function plantingBlock(bed: Placed, index: number): Rect {
  return {
    left: bed.x * pixelsPerFoot + 6 + (index % 4) * 36,
    top: bed.y * pixelsPerFoot + 6 + Math.floor(index / 4) * 14,
    width: 32,
    height: 10,
  };
}

/**
 * The ids of the beds (with an `id`) that come within one view's width across and one view's
 * height down of `view`, the part of the drawing in view: those drawn with their plantings.
 */
export function bedsNearView<B extends Placed & { id: number }>(beds: readonly B[], view: Rect): Set<number> {
  const [left, right] = [view.left - view.width, view.left + 2 * view.width];
  const [top, bottom] = [view.top - view.height, view.top + 2 * view.height];
  const near = new Set<number>();
  for (const bed of beds) {
    const r = bedRect(bed);
    if (r.left <= right && r.left + r.width >= left && r.top <= bottom && r.top + r.height >= top) near.add(bed.id);
  }
  return near;
}

export const minZoom = 0.4;
export const maxZoom = 2.5;
export const zoomOut = (factor: number) => Math.max(minZoom, factor - 0.1);
export const zoomIn = (factor: number) => Math.min(maxZoom, factor + 0.1);
export const zoomPercent = (factor: number) => `${Math.round(factor * 100)}%`;

/** The overlap of two rectangles divided by the area of their union; 0 when they only touch. */
export function overlapRatio(a: Rect, b: Rect): number {
  const width = Math.min(a.left + a.width, b.left + b.width) - Math.max(a.left, b.left);
  const height = Math.min(a.top + a.height, b.top + b.height) - Math.max(a.top, b.top);
  if (width <= 0 || height <= 0) return 0;
  const overlap = width * height;
  return overlap / (a.width * a.height + b.width * b.height - overlap);
}

/** The target with the largest overlap ratio above zero (the first of equals), or undefined. */
export function chooseDropTarget<T>(dragged: Rect, targets: readonly { value: T; rect: Rect }[]): T | undefined {
  let best: T | undefined;
  let bestRatio = 0;
  for (const { value, rect } of targets) {
    const ratio = overlapRatio(dragged, rect);
    if (ratio > bestRatio) {
      best = value;
      bestRatio = ratio;
    }
  }
  return best;
}

/**
 * The target the keyboard moves to from `current` (an id, or null before the first move): the next
 * in reading order (top to bottom, then left to right) for a `step` of 1, the previous for -1, going
 * round at the ends.
 */
export function steppedTarget<Id>(targets: readonly { id: Id; rect: Rect }[], current: Id | null, step: 1 | -1): Id | undefined {
  const ordered = [...targets].sort((a, b) => a.rect.top - b.rect.top || a.rect.left - b.rect.left);
  if (ordered.length === 0) return undefined;
  const at = ordered.findIndex((target) => target.id === current);
  if (at < 0) return ordered[step === 1 ? 0 : ordered.length - 1].id;
  return ordered[(at + step + ordered.length) % ordered.length].id;
}
