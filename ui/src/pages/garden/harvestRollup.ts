import { monthAbbreviations } from '../../lib/calendar';
import type { HarvestRollup, MonthlyHarvestCell } from '../../lib/shapes';
import { cropTitle } from './plannerChoices';

export const harvestMonthLabels = monthAbbreviations;

const dispositionColorTable: Record<string, string> = {
  fresh: '#16a34a',
  preserved: '#dc2626',
  frozen: '#0284c7',
  bartered: '#a16207',
  gifted: '#7c3aed',
};

export const dispositionColor = (disposition: string) =>
  Object.hasOwn(dispositionColorTable, disposition) ? dispositionColorTable[disposition] : '#64748b';

export const cellLabel = (cell: MonthlyHarvestCell) => cropTitle(cell.crop_name, cell.crop_variety);

/** Twelve months, each with the total of its month or 0. */
export function monthlySeries(rollup: HarvestRollup | undefined): { month: string; total: number }[] {
  const byMonth = new Map(rollup?.totals_by_month ?? []);
  return harvestMonthLabels.map((month, i) => ({ month, total: byMonth.get(i + 1) ?? 0 }));
}

/** Each crop's total over all months and units, largest first; equal totals in order of first appearance. */
export function cropTotals(cells: readonly MonthlyHarvestCell[]): { label: string; total: number }[] {
  const totals = new Map<string, number>();
  for (const cell of cells) totals.set(cellLabel(cell), (totals.get(cellLabel(cell)) ?? 0) + cell.quantity);
  return [...totals].map(([label, total]) => ({ label, total })).sort((a, b) => b.total - a.total);
}

export interface CropRow {
  label: string;
  amounts: number[];
}

/**
 * One row per crop with its twelve monthly amounts, ordered by the text of the label and its
 * amounts joined by commas, compared by UTF-16 code unit: by label, except that a label that
 * continues another with a character below the comma ("Bean — Bush" after "Bean") sorts first.
 */
export function cropRows(cells: readonly MonthlyHarvestCell[]): CropRow[] {
  const rows = new Map<string, number[]>();
  for (const cell of cells) {
    const label = cellLabel(cell);
    const amounts = rows.get(label) ?? new Array<number>(12).fill(0);
    if (cell.month >= 1 && cell.month <= 12) amounts[cell.month - 1] += cell.quantity;
    rows.set(label, amounts);
  }
  const keyed = [...rows].map(([label, amounts]) => ({ label, amounts, key: [label, ...amounts.map(String)].join(',') }));
  keyed.sort((a, b) => (a.key < b.key ? -1 : a.key > b.key ? 1 : 0));
  return keyed.map(({ label, amounts }) => ({ label, amounts }));
}

/** A month's cell: one decimal above 0, "·" otherwise. */
export const monthCell = (amount: number) => (amount > 0 ? amount.toFixed(1) : '·');
