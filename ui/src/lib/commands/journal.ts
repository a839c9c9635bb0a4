import { invokeCommand } from '../invoke';

/** null for a day without an entry. */
export const getJournalEntryByDate = (date: string) => invokeCommand('get_journal_entry_by_date', { date });
/** Newest date first. */
export const listJournalEntriesInRange = (start: string, end: string) =>
  invokeCommand('list_journal_entries_in_range', { start, end });
/** Oldest date first; days without an entry have no element. */
export const listJournalDayIndicators = (start: string, end: string) =>
  invokeCommand('list_journal_day_indicators', { start, end });
