import { commandQuery } from './commandQuery';

/** The entry of one day, null for a day without one. */
export const journalEntryQuery = (date: string) => commandQuery('get_journal_entry_by_date', { date });

export const journalIndicatorsQuery = (start: string, end: string) =>
  commandQuery('list_journal_day_indicators', { start, end });

export const journalRangeQuery = (start: string, end: string) =>
  commandQuery('list_journal_entries_in_range', { start, end });
