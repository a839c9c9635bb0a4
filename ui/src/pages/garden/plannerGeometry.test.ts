import { describe, expect, it } from 'vitest';

import {
  bedRect,
  bedsNearView,
  chooseDropTarget,
  drawingSize,
  overlapRatio,
  plantingBlock,
  zoomIn,
  zoomOut,
  zoomPercent,
} from './plannerGeometry';

const bed = (x: number, y: number, length_ft: number, width_ft: number) => ({ x, y, length_ft, width_ft });

describe('drawingSize', () => {
  it.each([
    ['no beds give the bare 800 × 500 ground', [], 800, 500],
    ['one bed at 2, 3 of 10 × 4 ft', [bed(2, 3, 10, 4)], 540, 340],
    ['the farthest edges of several beds', [bed(0, 0, 4, 4), bed(10, 1, 2.5, 1)], 560, 220],
    ['edges left of and above the origin count as 0', [bed(-10, -10, 2, 2)], 60, 60],
  ])('%s', (_name, beds, width, height) => {
    expect(drawingSize(beds)).toEqual({ width, height });
  });
});

describe('bedRect and plantingBlock', () => {
  it('places a bed at 40 px per foot', () => {
    expect(bedRect(bed(2, 3, 10, 4))).toEqual({ left: 80, top: 120, width: 400, height: 160 });
  });

  it.each([
    [0, 86, 126],
    [3, 194, 126],
    [4, 86, 140],
    [9, 122, 154],
  ])('draws planting %i of a bed in rows of four', (index, left, top) => {
    expect(plantingBlock(bed(2, 3, 10, 4), index)).toEqual({ left, top, width: 32, height: 10 });
  });
});

describe('bedsNearView', () => {
  const placed = (id: number, x: number, y: number) => ({ id, ...bed(x, y, 10, 4) });
  // A view of 800 × 400 drawing pixels (20 × 10 ft) at 40, 20 ft: beds within 20 ft across and 10 ft down of it are near.
  const view = { left: 1600, top: 800, width: 800, height: 400 };

  it.each([
    ['inside the view', placed(1, 45, 22), true],
    ['a view to the left, touching', placed(2, 10, 22), true],
    ['just beyond a view to the left', placed(3, 9.9, 22), false],
    ['a view to the right', placed(4, 80, 22), true],
    ['just beyond a view to the right', placed(5, 80.1, 22), false],
    ['a view above', placed(6, 45, 6), true],
    ['just beyond a view below', placed(7, 45, 40.1), false],
  ])('a bed %s is near: %s', (_name, b, near) => {
    expect(bedsNearView([b], view).has(b.id)).toBe(near);
  });
});

describe('zoom', () => {
  const steps = (step: (f: number) => number, from: number, n: number) => {
    const shown: string[] = [];
    let factor = from;
    for (let i = 0; i < n; i++) shown.push(zoomPercent((factor = step(factor))));
    return shown;
  };

  it('steps down by 10 % to 40 % and no further', () => {
    expect(steps(zoomOut, 1, 8)).toEqual(['90%', '80%', '70%', '60%', '50%', '40%', '40%', '40%']);
  });

  it('steps up by 10 % to 250 % and no further', () => {
    const shown = steps(zoomIn, 1, 17);
    expect(shown.slice(0, 3)).toEqual(['110%', '120%', '130%']);
    expect(shown.slice(13)).toEqual(['240%', '250%', '250%', '250%']);
  });
});

describe('the drop target', () => {
  const chip = { left: 0, top: 0, width: 10, height: 10 };

  it.each([
    ['rectangles that only touch do not overlap', { left: 10, top: 0, width: 10, height: 10 }, 0],
    ['equal rectangles overlap fully', chip, 1],
    ['a chip inside a bed four times its size', { left: 0, top: 0, width: 20, height: 20 }, 0.25],
    ['half a chip over an equal bed', { left: 5, top: 0, width: 10, height: 10 }, 50 / 150],
  ])('%s', (_name, other, ratio) => {
    expect(overlapRatio(chip, other)).toBeCloseTo(ratio, 10);
  });

  it.each([
    ['nothing when no bed overlaps', [{ value: 'far', rect: { left: 50, top: 50, width: 5, height: 5 } }], undefined],
    [
      'the bed with the larger share of the union, not the larger overlap',
      [
        { value: 'big', rect: { left: 0, top: 0, width: 100, height: 100 } },
        { value: 'snug', rect: { left: 5, top: 0, width: 10, height: 10 } },
      ],
      'snug',
    ],
    [
      'the first of two equal choices',
      [
        { value: 'first', rect: { left: -5, top: 0, width: 10, height: 10 } },
        { value: 'second', rect: { left: 5, top: 0, width: 10, height: 10 } },
      ],
      'first',
    ],
  ])('%s', (_name, targets, chosen) => {
    expect(chooseDropTarget(chip, targets)).toBe(chosen);
  });
});
