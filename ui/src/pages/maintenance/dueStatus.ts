// How soon a recurring job is due, from the core's days until due (negative once overdue).

export type Due = 'none' | 'overdue' | 'soon' | 'later';

export function dueOf(days: number | null): Due {
  if (days === null) return 'none';
  if (days < 0) return 'overdue';
  return days <= 30 ? 'soon' : 'later';
}

export function dueCounts(jobs: readonly { days_until_due: number | null }[]) {
  const dues = jobs.map((j) => dueOf(j.days_until_due));
  return { soon: dues.filter((d) => d === 'soon').length, overdue: dues.filter((d) => d === 'overdue').length };
}
