import { describe, expect, it } from 'vitest';

import type { YtdOverview } from '../../lib/shapes';
import { buildMonthlySeries, chipCategories, netFigure } from './overviewFigures';

const overview = (rows: [month: number, category: string, total: number][]): YtdOverview => ({
  year: 2025,
  total_in: 0,
  total_out: 0,
  by_month_category: rows.map(([month, category, total]) => ({ year: 2025, month, category, total })),
  category_totals: [],
  top_expenses_this_month: [],
});

describe('the overview figures', () => {
  it('charts every month, adds a category’s rows per month and leaves income out', () => {
    const series = buildMonthlySeries(overview([[1, 'food', 10], [1, 'food', 5.5], [3, 'equipment', 7], [3, 'income', 99]]));
    expect(series).toHaveLength(12);
    expect(series[0]).toEqual({ label: 'Jan', food: 15.5 });
    expect(series[1]).toEqual({ label: 'Feb' });
    expect(series[2]).toEqual({ label: 'Mar', equipment: 7 });
    expect(series[11].label).toBe('Dec');
  });

  it('gives chips to the table’s categories that spent, in table order, income included', () => {
    const chips = chipCategories(overview([[2, 'other', 1], [1, 'food', 1], [1, 'income', 1], [1, 'seeds', 1], [2, 'supplies', 1]]));
    expect(chips.map((c) => c.value)).toEqual(['supplies', 'food', 'income', 'other']);
    expect(chipCategories(undefined)).toEqual([]);
  });

  it.each([
    ['a negative net', 1000, 1250.6, '-251', true],
    ['a positive net with grouping', 12345.4, 0, '12,345', false],
    ['a difference that is zero only after rounding to cents', 0.3, 0.1 + 0.2, '0', false],
    ['a net under half a cent below zero', 10, 10.004, '0', false],
    ['a loss that rounds to no whole dollar shows 0 in the primary colour, never "-0"', 10, 10.4, '0', false],
    ['a loss of forty cents', 0, 0.4, '0', false],
    ['a loss of half a dollar rounds away from zero, as the figure does', 10, 10.5, '-1', true],
    ['a loss a float hair short of half a dollar is still half a dollar', 0.1, 0.6, '-1', true],
    ['a gain of half a dollar', 10.5, 10, '1', false],
    ['nothing at all', 0, 0, '0', false],
  ])('%s', (_name, totalIn, totalOut, text, negative) => {
    expect(netFigure(totalIn, totalOut)).toEqual({ text, negative });
  });
});
