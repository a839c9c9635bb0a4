import { queryOptions } from '@tanstack/react-query';

import { getYearAtAGlance, listAnnualGoals, listSeasonalTasks } from '../commands/planning';
import { queryKeys } from '../queryKeys';

export const goalsQuery = (year: number) =>
  queryOptions({ queryKey: queryKeys.goals(year), queryFn: () => listAnnualGoals(year) });

export const seasonalTasksQuery = (year: number, season: string) =>
  queryOptions({ queryKey: queryKeys.seasonal(year, season), queryFn: () => listSeasonalTasks(year, season) });

export const yearAtAGlanceQuery = (year: number) =>
  queryOptions({ queryKey: queryKeys.yearAtAGlance(year), queryFn: () => getYearAtAGlance(year) });
