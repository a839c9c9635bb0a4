import { queryOptions } from '@tanstack/react-query';

import { getJournalEntryByDate, listJournalDayIndicators, listJournalEntriesInRange } from '../commands/journal';
import { queryKeys } from '../queryKeys';

/** The entry of one day, null for a day without one. */
export const journalEntryQuery = (date: string) =>
  queryOptions({ queryKey: queryKeys.journal(date), queryFn: () => getJournalEntryByDate(date) });

export const journalIndicatorsQuery = (start: string, end: string) =>
  queryOptions({ queryKey: queryKeys.journalIndicators(start, end), queryFn: () => listJournalDayIndicators(start, end) });

export const journalRangeQuery = (start: string, end: string) =>
  queryOptions({ queryKey: queryKeys.journalRange(start, end), queryFn: () => listJournalEntriesInRange(start, end) });
