import { nice, ticks } from 'd3-array';

/** A value axis: its rounded domain, the values it marks, and where a value lies along it. */
export interface ValueScale {
  ticks: number[];
  at(value: number): number;
}

/**
 * Maps values from `low` to `high` onto `from`..`to` (the end may be less than the start: a
 * vertical axis grows upwards), widened to round numbers so that the ends carry ticks. An empty
 * range (no data, or all zeros) still gives an axis from 0 to 1.
 */
export function valueScale(low: number, high: number, from: number, to: number, count = 5): ValueScale {
  let [min, max] = [Math.min(0, low), Math.max(0, high)];
  if (min === max) max = min + 1;
  [min, max] = nice(min, max, count);
  const per = (to - from) / (max - min);
  return { ticks: ticks(min, max, count), at: (value) => from + (value - min) * per };
}

/** Evenly spaced categories along an axis: each one's middle, and the width of one step. */
export interface CategoryScale {
  step: number;
  at(index: number): number;
  /** The category under a position along the axis, clamped to the first and last. */
  indexAt(position: number): number;
}

/**
 * `count` categories on `from`..`to`. Bands divide the length into equal steps with each
 * category in the middle of its own; points put the first and last category at the two ends.
 */
export function categoryScale(count: number, from: number, to: number, kind: 'bands' | 'points'): CategoryScale {
  const clamp = (i: number) => Math.min(Math.max(i, 0), Math.max(count - 1, 0));
  if (kind === 'bands' || count < 2) {
    const step = (to - from) / Math.max(count, 1);
    return { step, at: (i) => from + step * (i + 0.5), indexAt: (p) => clamp(Math.floor((p - from) / step)) };
  }
  const step = (to - from) / (count - 1);
  return { step, at: (i) => from + step * i, indexAt: (p) => clamp(Math.round((p - from) / step)) };
}
