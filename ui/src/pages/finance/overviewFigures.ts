import type { YtdOverview } from '../../lib/shapes';
import { type FinanceCategory, financeCategoryOptions, monthAbbreviations } from './vocabulary';

/** The table's categories, in table order, that spent something in the year. */
export function chipCategories(overview: YtdOverview | undefined): FinanceCategory[] {
  const spent = new Set(overview?.by_month_category.map((row) => row.category));
  return financeCategoryOptions.filter((c) => spent.has(c.value));
}

export type MonthPoint = { label: string } & Record<string, number | string>;

/** Twelve points, one per month, each holding the month's spending under each category but income. */
export function buildMonthlySeries(overview: YtdOverview): MonthPoint[] {
  const points: MonthPoint[] = monthAbbreviations.map((label) => ({ label }));
  for (const row of overview.by_month_category) {
    if (row.category === 'income') continue;
    const point = points[row.month - 1];
    // A category named "label" would overwrite the month's name; no such category is ever charted.
    if (!point || row.category === 'label') continue;
    point[row.category] = ((point[row.category] as number | undefined) ?? 0) + row.total;
  }
  return points;
}

/**
 * The net card's figure in whole dollars with the web view's grouping, and whether it is negative.
 * The sign is that of the whole dollars shown, so that a loss of a few cents shows "0" in the
 * primary colour instead of a red "0"; the net is first rounded to cents, so that sums that should
 * cancel but differ by 1e-13 in floating point, or land a hair short of half a dollar, come out
 * as written.
 */
export function netFigure(totalIn: number, totalOut: number): { text: string; negative: boolean } {
  const cents = Math.round((totalIn - totalOut) * 100) / 100;
  // Half a dollar away from zero, as the locale format rounds; `|| 0` turns -0 into 0.
  const dollars = Math.sign(cents) * Math.round(Math.abs(cents)) || 0;
  return { text: wholeDollars(dollars), negative: dollars < 0 };
}

/** An amount with the web view's locale grouping and no decimals. */
export const wholeDollars = (amount: number) => amount.toLocaleString(undefined, { maximumFractionDigits: 0 });
