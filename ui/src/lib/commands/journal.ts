import { invokeCommand } from '../invoke';
import type { JournalEntryUpsert } from '../shapes';

export const upsertJournalEntry = (payload: JournalEntryUpsert) => invokeCommand('upsert_journal_entry', { payload });
/** null for a day without an entry. */
export const getJournalEntryByDate = (date: string) => invokeCommand('get_journal_entry_by_date', { date });
/** Newest date first. */
export const listJournalEntriesInRange = (start: string, end: string) =>
  invokeCommand('list_journal_entries_in_range', { start, end });
/** Oldest date first; days without an entry have no element. */
export const listJournalDayIndicators = (start: string, end: string) =>
  invokeCommand('list_journal_day_indicators', { start, end });
export const deleteJournalEntry = (id: number) => invokeCommand('delete_journal_entry', { id });
