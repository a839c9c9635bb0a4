import { z } from 'zod';

import { invokeCommand } from '../invoke';
import { HarvestRollup, ScheduleItem } from '../shapes';

export const listWeekSchedule = (weekStart: string, weekEnd: string) =>
  invokeCommand('list_week_schedule', { weekStart, weekEnd }, z.array(ScheduleItem));

export const monthlyHarvestRollup = (year: number) => invokeCommand('monthly_harvest_rollup', { year }, HarvestRollup);
