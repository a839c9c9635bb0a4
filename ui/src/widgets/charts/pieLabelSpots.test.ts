import { describe, expect, it } from 'vitest';

import { pieLabelSpots, type PieSlice } from './pieLabelSpots';

// The harvest pie in its narrowest card: 174 × 180 px of drawing, radius 70, 11 px names.
const frame = { cx: 87, cy: 90, radius: 70, fontSize: 11 };
const slice = (name: string, value: number): PieSlice => ({ name, value });
const box = (name: string, { x, y }: { x: number; y: number }) => ({
  left: x - (name.length * 11 * 0.62) / 2,
  right: x + (name.length * 11 * 0.62) / 2,
  top: y - 7,
  bottom: y + 7,
});

describe('pieLabelSpots', () => {
  it.each([
    ['one slice', [slice('fresh', 3)]],
    ['two halves', [slice('fresh', 1), slice('preserved', 1)]],
    ['five uneven slices', [slice('bartered', 9), slice('fresh', 20), slice('frozen', 14), slice('gifted', 5), slice('preserved', 11)]],
    ['two small slices side by side', [slice('fresh', 40), slice('gifted', 1), slice('bartered', 1)]],
  ])('places names that overlap nothing and stay in the chart: %s', (_case, slices) => {
    const spots = pieLabelSpots(slices, frame);
    const placed = slices.flatMap((s, i) => (spots[i] ? [box(s.name, spots[i])] : []));
    for (const [i, a] of placed.entries()) {
      expect(a.left).toBeGreaterThanOrEqual(0);
      expect(a.right).toBeLessThanOrEqual(2 * frame.cx);
      for (const b of placed.slice(i + 1)) {
        expect(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom).toBe(false);
      }
    }
    expect(spots[0]).not.toBeNull();
  });

  it('puts a name on its slice, counter-clockwise from three o\'clock', () => {
    const [first, second] = pieLabelSpots([slice('a', 1), slice('b', 2), slice('c', 1)], frame);
    expect(first).toEqual({ x: expect.closeTo(87 + 42 * Math.cos(Math.PI / 4)), y: expect.closeTo(90 - 42 * Math.sin(Math.PI / 4)) });
    expect(second).toEqual({ x: expect.closeTo(87 - 42), y: expect.closeTo(90) });
  });

  it('leaves out a name that is wider than the chart', () => {
    expect(pieLabelSpots([slice('fresh', 1), slice('x'.repeat(40), 1)], frame)).toEqual([expect.anything(), null]);
  });
});
