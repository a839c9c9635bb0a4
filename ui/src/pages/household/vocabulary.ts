// The words of the household pages: each value as the core stores it, with the label shown.
import type { Choice } from '../../widgets/ChoiceField';

/** Pantry categories as the chips and the table name them. */
export const pantryCategoryLabels: Record<string, string> = {
  canned: 'Canned goods',
  dry: 'Dry goods',
  preserve: 'Preserves',
  spice: 'Spices',
  beverage: 'Beverages',
  other: 'Other',
};

/** The pantry dialog's categories, which say that preserves are home-canned. */
export const pantryCategoryOptions: readonly Choice[] = [
  { value: 'canned', label: 'Canned goods' },
  { value: 'dry', label: 'Dry goods' },
  { value: 'preserve', label: 'Preserves (home-canned)' },
  { value: 'spice', label: 'Spices' },
  { value: 'beverage', label: 'Beverages' },
  { value: 'other', label: 'Other' },
];

export const pantryCategoryFilters = ['all', 'canned', 'dry', 'preserve', 'spice', 'beverage', 'other'] as const;

export const pantryUnits = ['each', 'jars', 'cans', 'lbs', 'oz', 'cups', 'gallons', 'bags'];

export const processingMethods: readonly Choice[] = [
  { value: '', label: '—' },
  { value: 'water-bath', label: 'Water-bath' },
  { value: 'pressure', label: 'Pressure' },
  { value: 'fermented', label: 'Fermented' },
  { value: 'other', label: 'Other' },
];

/** Freezer sources as the page names them. */
export const freezerSourceLabels: Record<string, string> = {
  farmer: 'Farmer',
  hunter: 'Hunter',
  wild: 'Wild/foraged',
  store: 'Store',
};

export const freezerSourceOptions: readonly Choice[] = [
  { value: 'farmer', label: 'Farmer (¼/½ beef or pork)' },
  { value: 'hunter', label: 'Hunter (wild game)' },
  { value: 'wild', label: 'Foraged / wild' },
  { value: 'store', label: 'Store' },
];

export const mealTypes = ['breakfast', 'lunch', 'dinner'] as const;

/** A stored word shown under its label, or as stored when it has none. */
export const labelOf = (labels: Record<string, string>, value: string) =>
  Object.hasOwn(labels, value) ? labels[value] : value;
