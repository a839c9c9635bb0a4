import type { MaintenanceTask } from '../../lib/shapes';

/** The tasks of the category chip ("all" keeps every one) whose title, location or description holds the text, case aside. */
export function tasksPassingFilters(tasks: readonly MaintenanceTask[], category: string, text: string): MaintenanceTask[] {
  const needle = text.trim().toLowerCase();
  return tasks.filter(
    (t) =>
      (category === 'all' || t.category === category) &&
      (needle === '' || [t.title, t.location, t.description].some((field) => field.toLowerCase().includes(needle))),
  );
}

/** The stat cards' counts over the loaded tasks; a done task is no longer pressing, whatever its priority. */
export function taskCounts(tasks: readonly MaintenanceTask[]) {
  const counts = { open: 0, inProgress: 0, highPriority: 0 };
  for (const t of tasks) {
    if (t.status === 'open') counts.open++;
    else if (t.status === 'in-progress') counts.inProgress++;
    if (t.priority === 'high' && t.status !== 'done') counts.highPriority++;
  }
  return counts;
}
