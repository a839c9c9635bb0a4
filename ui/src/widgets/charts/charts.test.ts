import { describe, expect, it } from 'vitest';

import { barPath } from './barPath';
import { categoryLayout } from './categoryLayout';
import { categoryScale, valueScale } from './chartScales';

describe('valueScale', () => {
  it.each([
    ['rounds the top up to a tick', 0, 32, [0, 5, 10, 15, 20, 25, 30, 35]],
    ['keeps 0 on an axis of values far above it', 120, 480, [0, 100, 200, 300, 400, 500]],
    ['gives an axis from 0 to 1 when every value is 0', 0, 0, [0, 0.2, 0.4, 0.6, 0.8, 1]],
  ])('%s', (_, low, high, ticks) => {
    expect(valueScale(low, high, 0, 100).ticks).toEqual(ticks);
  });

  it('grows upwards on a vertical axis: its bottom pixel holds the smallest value', () => {
    const scale = valueScale(0, 40, 200, 0);
    expect([scale.at(0), scale.at(20), scale.at(40)]).toEqual([200, 100, 0]);
  });
});

describe('categoryScale', () => {
  it('puts each band in the middle of its step and finds the band under a position', () => {
    const bands = categoryScale(4, 0, 400, 'bands');
    expect([0, 1, 2, 3].map(bands.at)).toEqual([50, 150, 250, 350]);
    expect([-5, 99, 101, 450].map(bands.indexAt)).toEqual([0, 0, 1, 3]);
  });

  it('puts the first and last point on the ends, and a lone point in the middle', () => {
    const points = categoryScale(3, 0, 100, 'points');
    expect([0, 1, 2].map(points.at)).toEqual([0, 50, 100]);
    expect([20, 30, 80].map(points.indexAt)).toEqual([0, 1, 2]);
    expect(categoryScale(1, 0, 100, 'points').at(0)).toBe(50);
  });
});

describe('barPath', () => {
  it.each([
    ['a square bar without a radius', 0, 'top', 'M0,10H20V50H0Z'],
    ['a column with rounded top corners', 4, 'top', 'M0,50V14A4,4 0 0 1 4,10H16A4,4 0 0 1 20,14V50Z'],
    ['a bar across with rounded right corners', 4, 'right', 'M0,10H16A4,4 0 0 1 20,14V46A4,4 0 0 1 16,50H0Z'],
  ] as const)('draws %s', (_, radius, end, path) => {
    expect(barPath(0, 10, 20, 40, radius, end)).toBe(path);
  });

  it('never rounds more than half the bar is thick', () => {
    expect(barPath(0, 0, 6, 40, 10, 'top')).toBe('M0,40V3A3,3 0 0 1 3,0H3A3,3 0 0 1 6,3V40Z');
  });
});

describe('categoryLayout', () => {
  type Row = { name: string; a: number | null; b: number };
  const rows: Row[] = [
    { name: 'one', a: 2, b: 3 },
    { name: 'two', a: null, b: 4 },
  ];
  const options = {
    kind: 'bars' as const,
    data: rows,
    label: (row: Row) => row.name,
    series: [
      { name: 'a', color: 'red', value: (row: Row) => row.a },
      { name: 'b', color: 'blue', value: (row: Row) => row.b },
    ],
    across: false,
    categoryAxis: {},
    fontSize: 12,
  };

  it('stacks each series on the ones before it, a missing value counting 0', () => {
    const { spans } = categoryLayout({ ...options, stacked: true }, 400, 200);
    expect(spans).toEqual([
      [{ from: 0, to: 2, value: 2 }, { from: 0, to: 0, value: null }],
      [{ from: 2, to: 5, value: 3 }, { from: 0, to: 4, value: 4 }],
    ]);
  });

  it('starts every series at 0 when they stand side by side', () => {
    const { spans } = categoryLayout({ ...options, stacked: false }, 400, 200);
    expect(spans[1].map((s) => s.from)).toEqual([0, 0]);
  });

  it('gives bars across the category axis its width on the left and the values the rest', () => {
    const layout = categoryLayout({ ...options, stacked: false, across: true, categoryAxis: { size: 140 } }, 400, 200);
    expect(layout.left).toBe(140);
    expect(layout.values.at(0)).toBe(140);
    expect(layout.categories.at(0)).toBeLessThan(layout.categories.at(1));
  });
});
