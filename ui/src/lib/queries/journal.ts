import { queryKeys } from '../queryKeys';
import { commandQuery } from './commandQuery';

/** The entry of one day, null for a day without one. */
export const journalEntryQuery = (date: string) =>
  commandQuery(queryKeys.journal(date), 'get_journal_entry_by_date', { date });

export const journalIndicatorsQuery = (start: string, end: string) =>
  commandQuery(queryKeys.journalIndicators(start, end), 'list_journal_day_indicators', { start, end });

export const journalRangeQuery = (start: string, end: string) =>
  commandQuery(queryKeys.journalRange(start, end), 'list_journal_entries_in_range', { start, end });
