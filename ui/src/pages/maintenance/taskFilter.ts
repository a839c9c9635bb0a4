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
  return {
    open: tasks.filter((t) => t.status === 'open').length,
    inProgress: tasks.filter((t) => t.status === 'in-progress').length,
    highPriority: tasks.filter((t) => t.priority === 'high' && t.status !== 'done').length,
  };
}
