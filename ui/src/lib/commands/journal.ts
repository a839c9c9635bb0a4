import { z } from 'zod';

import { invokeCommand } from '../invoke';
import { JournalDayIndicator, JournalEntry, nothing, type JournalEntryUpsert } from '../shapes';

export const upsertJournalEntry = (payload: JournalEntryUpsert) =>
  invokeCommand('upsert_journal_entry', { payload }, JournalEntry);

/** null for a day without an entry. */
export const getJournalEntryByDate = (date: string) =>
  invokeCommand('get_journal_entry_by_date', { date }, JournalEntry.nullable());

/** Newest date first. */
export const listJournalEntriesInRange = (start: string, end: string) =>
  invokeCommand('list_journal_entries_in_range', { start, end }, z.array(JournalEntry));

/** Oldest date first; days without an entry have no element. */
export const listJournalDayIndicators = (start: string, end: string) =>
  invokeCommand('list_journal_day_indicators', { start, end }, z.array(JournalDayIndicator));

export const deleteJournalEntry = (id: number) => invokeCommand('delete_journal_entry', { id }, nothing);
