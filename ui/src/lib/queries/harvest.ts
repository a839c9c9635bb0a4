import { queryKeys } from '../queryKeys';
import { commandQuery } from './commandQuery';

export const weekScheduleQuery = (weekStart: string, weekEnd: string) =>
  commandQuery(queryKeys.weekSchedule(weekStart, weekEnd), 'list_week_schedule', { weekStart, weekEnd });

export const harvestRollupQuery = (year: number) =>
  commandQuery(queryKeys.harvestRollup(year), 'monthly_harvest_rollup', { year });
