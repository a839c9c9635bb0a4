import { invokeCommand } from '../invoke';

export const listWeekSchedule = (weekStart: string, weekEnd: string) =>
  invokeCommand('list_week_schedule', { weekStart, weekEnd });
export const monthlyHarvestRollup = (year: number) => invokeCommand('monthly_harvest_rollup', { year });
