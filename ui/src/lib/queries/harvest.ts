import { commandQuery } from './commandQuery';

export const weekScheduleQuery = (weekStart: string, weekEnd: string) =>
  commandQuery('list_week_schedule', { weekStart, weekEnd });

export const harvestRollupQuery = (year: number) => commandQuery('monthly_harvest_rollup', { year });
