import { queryOptions } from '@tanstack/react-query';

import { listWeekSchedule, monthlyHarvestRollup } from '../commands/harvest';
import { queryKeys } from '../queryKeys';

export const weekScheduleQuery = (weekStart: string, weekEnd: string) =>
  queryOptions({ queryKey: queryKeys.weekSchedule(weekStart, weekEnd), queryFn: () => listWeekSchedule(weekStart, weekEnd) });

export const harvestRollupQuery = (year: number) =>
  queryOptions({ queryKey: queryKeys.harvestRollup(year), queryFn: () => monthlyHarvestRollup(year) });
