import { commandQuery } from './commandQuery';

export const goalsQuery = (year: number) => commandQuery('list_annual_goals', { year });

export const seasonalTasksQuery = (year: number, season: string) =>
  commandQuery('list_seasonal_tasks', { year, season });

export const yearAtAGlanceQuery = (year: number) => commandQuery('get_year_at_a_glance', { year });
