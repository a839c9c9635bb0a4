import { describe, expect, it } from 'vitest';

import type { YearAtAGlanceRow } from '../../lib/shapes';
import { heatMapGroups, heatOpacity } from './heatMap';

const row = (label: string, kind: string, months: number[]): YearAtAGlanceRow => ({
  label,
  kind,
  color: '#16a34a',
  months: [...months, ...Array(12 - months.length).fill(0)],
});

describe('heatOpacity', () => {
  it.each([
    [0, 31, 0],
    [-1, 31, 0],
    [5, 0, 0],
    [31, 31, 1],
    [10, 31, 0.15 + (0.85 * 10) / 31],
    [100, 100, 1],
    [50, 100, 0.575],
    [0.001, 100, 0.1500085],
  ])('%f of %f is %f', (value, maximum, opacity) => {
    expect(heatOpacity(value, maximum)).toBeCloseTo(opacity, 10);
  });
});

describe('heatMapGroups', () => {
  it('puts garlic before goals and seasons, other kinds last, keeping the answer order within a kind', () => {
    const groups = heatMapGroups([
      row('Tomato', 'crop', [0, 0, 31]),
      row('Orchard', 'goal', []),
      row('spring', 'season', [0, 0, 50]),
      row('Beans', 'crop', [0, 0, 0, 12]),
      row('Bees', 'hive', [3]),
      row('Music', 'garlic', [0, 0, 0, 0, 0, 0, 8.5]),
    ]);
    expect(groups.map((g) => [g.caption, g.rows.map((r) => r.label), g.maximum])).toEqual([
      ['Crops', ['Tomato', 'Beans'], 31],
      ['Garlic', ['Music'], 8.5],
      ['Goals', ['Orchard'], 0],
      ['Seasonal', ['spring'], 50],
      ['hive', ['Bees'], 3],
    ]);
  });

  it('gives no groups for no rows', () => {
    expect(heatMapGroups([])).toEqual([]);
  });
});
