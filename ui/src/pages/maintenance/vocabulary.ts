// The words of the maintenance pages: each value as the core stores it, with the label shown.

import { cautionBadge } from '../../widgets/caution';
import type { Choice } from '../../widgets/ChoiceField';

export type { Choice };

export const maintenanceCategories: readonly Choice[] = [
  { value: 'plumbing', label: 'Plumbing' },
  { value: 'painting', label: 'Painting' },
  { value: 'carpentry', label: 'Carpentry & Structures' },
  { value: 'electrical', label: 'Electrical' },
  { value: 'hvac', label: 'HVAC & Heating' },
  { value: 'grounds', label: 'Grounds & Property' },
  { value: 'appliances', label: 'Appliances & Systems' },
  { value: 'seasonal', label: 'Seasonal Prep' },
  { value: 'other', label: 'Other' },
];

export const maintenancePriorities: readonly Choice[] = [
  { value: 'low', label: 'Low' },
  { value: 'med', label: 'Medium' },
  { value: 'high', label: 'High' },
];

export const maintenanceStatuses: readonly Choice[] = [
  { value: 'open', label: 'Open' },
  { value: 'in-progress', label: 'In progress' },
  { value: 'done', label: 'Done' },
  { value: 'deferred', label: 'Deferred' },
];

export const materialTypes: readonly Choice[] = [
  { value: 'paint', label: 'Paint' },
  { value: 'hardware', label: 'Hardware' },
  { value: 'filter', label: 'Filter' },
  { value: 'fixture', label: 'Fixture' },
  { value: 'other', label: 'Other' },
];

export const taskStatusFilters = ['all', 'open', 'in-progress', 'done', 'deferred'] as const;

const labels = (choices: readonly Choice[]) => Object.fromEntries(choices.map((c) => [c.value, c.label]));

export const maintenanceCategoryLabels: Record<string, string> = labels(maintenanceCategories);
const statusLabels = labels(maintenanceStatuses);
const materialTypeLabels = labels(materialTypes);

// A stored value outside the vocabulary (the core does not check it) shows as it is stored.
export const categoryLabel = (value: string) => maintenanceCategoryLabels[value] ?? value;
export const statusLabel = (value: string) => statusLabels[value] ?? value;
export const materialTypeLabel = (value: string) => materialTypeLabels[value] ?? value;

export const priorityBadgeClasses: Record<string, string> = {
  high: 'border-destructive text-destructive',
  med: cautionBadge,
  low: 'border-border text-muted-foreground',
};

/** Money with cents: "$12.50". */
export const dollars = (amount: number) => `$${amount.toFixed(2)}`;
