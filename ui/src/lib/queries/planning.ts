import { queryKeys } from '../queryKeys';
import { commandQuery } from './commandQuery';

export const goalsQuery = (year: number) => commandQuery(queryKeys.goals(year), 'list_annual_goals', { year });

export const seasonalTasksQuery = (year: number, season: string) =>
  commandQuery(queryKeys.seasonal(year, season), 'list_seasonal_tasks', { year, season });

export const yearAtAGlanceQuery = (year: number) =>
  commandQuery(queryKeys.yearAtAGlance(year), 'get_year_at_a_glance', { year });
