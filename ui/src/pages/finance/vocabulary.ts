// The words of the finance pages: each value as the core stores it, with the label and colour shown.

export interface FinanceCategory {
  value: string;
  label: string;
  color: string;
}

export const financeCategoryOptions: readonly FinanceCategory[] = [
  { value: 'supplies', label: 'Fennmoor supplies', color: '#16a34a' },
  { value: 'equipment', label: 'Equipment', color: '#f97316' },
  { value: 'maintenance', label: 'Maintenance', color: '#dc2626' },
  { value: 'food', label: 'Food', color: '#eab308' },
  { value: 'utilities', label: 'Utilities', color: '#0284c7' },
  { value: 'taxes', label: 'Property taxes', color: '#7c3aed' },
  { value: 'insurance', label: 'Insurance', color: '#a16207' },
  { value: 'income', label: 'Income', color: '#059669' },
  { value: 'other', label: 'Other', color: '#64748b' },
];

export const financeCategoryLabels: Readonly<Record<string, string>> = Object.fromEntries(
  financeCategoryOptions.map((c) => [c.value, c.label]),
);
export const financeCategoryColors: Readonly<Record<string, string>> = Object.fromEntries(
  financeCategoryOptions.map((c) => [c.value, c.color]),
);

/** The colour drawn for a category the table does not know. */
export const fallbackCategoryColor = '#64748b';

/** A category's label, or its raw text when the table does not know it. */
export const categoryLabel = (category: string) =>
  Object.hasOwn(financeCategoryLabels, category) ? financeCategoryLabels[category] : category;
/** A category's colour; none when the table does not know it. */
export const knownCategoryColor = (category: string): string | undefined =>
  Object.hasOwn(financeCategoryColors, category) ? financeCategoryColors[category] : undefined;
/** A category's colour, or the fallback colour when the table does not know it. */
export const categoryColor = (category: string) => knownCategoryColor(category) ?? fallbackCategoryColor;

export const paymentMethods = ['cash', 'credit', 'debit', 'check', 'transfer', 'other'] as const;

export const monthAbbreviations = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'] as const;

/** The local year when the page's script was loaded: the overview opens on it for the whole session. */
export const overviewStartYear = new Date().getFullYear();

/** Money with two decimals, as the lists show it. */
export const dollars2 = (amount: number) => amount.toFixed(2);
/** Money in whole dollars without grouping, as the goal cards and the tractor's spend show it. */
export const dollars0 = (amount: number) => amount.toFixed(0);
