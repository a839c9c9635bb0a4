import type { PantryItem } from '../../lib/shapes';

/** A year in the pantry makes an item old enough to flag. */
export const isAging = (item: PantryItem) => item.age_days !== null && item.age_days >= 365;

/** The items of the chosen chip ("all" or a category) whose name, location or notes hold the typed text. */
export function pantryItemsPassingFilters(items: readonly PantryItem[], chip: string, text: string): PantryItem[] {
  const needle = text.trim().toLowerCase();
  return items.filter(
    (item) =>
      (chip === 'all' || item.category === chip) &&
      (needle === '' || [item.name, item.location, item.notes].some((field) => field.toLowerCase().includes(needle))),
  );
}
