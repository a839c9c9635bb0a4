import type { AnnualGoal } from '../../lib/shapes';

export const goalCategoryOptions = ['garden', 'household', 'property', 'financial', 'personal'];

export const goalCategoryLabels: Record<string, string> = {
  garden: 'Garden',
  household: 'Household',
  property: 'Property',
  financial: 'Financial',
  personal: 'Personal',
};

export const goalCategoryColors: Record<string, string> = {
  garden: '#16a34a',
  household: '#0284c7',
  property: '#a16207',
  financial: '#dc2626',
  personal: '#7c3aed',
};

/** A category the page does not know shows as its own text, in slate. */
export const goalCategoryLabel = (category: string) => goalCategoryLabels[category] ?? category;
export const goalCategoryColor = (category: string) => goalCategoryColors[category] ?? '#64748b';

export const goalCategoryFilters = [
  { value: 'all', label: 'All' },
  ...goalCategoryOptions.map((value) => ({ value, label: goalCategoryLabels[value] })),
];

export const goalsOfFilter = (goals: readonly AnnualGoal[], filter: string) =>
  filter === 'all' ? goals : goals.filter((g) => g.category === filter);

/** Counted over every goal of the year; the average rounds halves up. */
export function goalSummary(goals: readonly AnnualGoal[]) {
  const total = goals.reduce((sum, g) => sum + g.progress_percent, 0);
  return {
    count: goals.length,
    complete: goals.filter((g) => g.progress_percent >= 100).length,
    averageProgress: goals.length === 0 ? 0 : Math.round(total / goals.length),
  };
}

const dayMs = 86_400_000;

/**
 * The current year's goals that want attention at `now`: untouched for more than 90 days, or still
 * at 0 % from the second quarter on.
 */
export function goalsNeedingCheckIn(goals: readonly AnnualGoal[], currentYear: number, now: Date): AnnualGoal[] {
  const quarter = Math.floor(now.getMonth() / 3) + 1;
  return goals.filter(
    (g) =>
      g.year === currentYear &&
      ((now.getTime() - Date.parse(g.updated_at)) / dayMs > 90 || (quarter >= 2 && g.progress_percent === 0)),
  );
}
