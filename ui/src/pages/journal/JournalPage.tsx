import { useQuery, useQueryClient } from '@tanstack/react-query';
import { format } from 'date-fns';
import { Calendar, ChevronLeft, ChevronRight, Trash2 } from 'lucide-react';
import { Fragment } from 'react';
import { useSearchParams } from 'react-router-dom';

import { parseIsoDate, shiftIsoDate } from '../../lib/calendar';
import { deleteJournalEntry, upsertJournalEntry } from '../../lib/commands/journal';
import { todayIsoDate } from '../../lib/dates';
import { journalEntryQuery, journalIndicatorsQuery } from '../../lib/queries/journal';
import { usePageWrite } from '../../lib/usePageWrite';
import { Button } from '../../widgets/Button';
import { DayField } from '../../widgets/DayField';
import { ErrorLine } from '../../widgets/ErrorLine';
import { AttachmentsPanel } from '../attachments/AttachmentsPanel';
import { JournalEditor } from './JournalEditor';

export const longDate = (day: Date) => format(day, 'EEEE, MMMM d, yyyy');

/**
 * The shown date lives in the address (#/journal?date=yyyy-MM-dd), so that another page opening
 * a day, or going back and forward, moves the page with it; the page's own day changes replace
 * the history step. Without a date, or with one that names no real day, the page shows today.
 */
function useShownDate(): [string, (date: string) => void] {
  const [params, setParams] = useSearchParams();
  const asked = params.get('date');
  const shown = parseIsoDate(asked) ? asked! : todayIsoDate();
  const show = (date: string) => {
    if (parseIsoDate(date)) setParams({ date }, { replace: true });
  };
  return [shown, show];
}

export function JournalPage() {
  const [shown, show] = useShownDate();
  const today = todayIsoDate();
  const client = useQueryClient();

  const entryQuery = useQuery(journalEntryQuery(shown));
  const [from, to] = [shiftIsoDate(shown, -30), shiftIsoDate(shown, 30)];
  const indicators = useQuery(journalIndicatorsQuery(from, to));

  // The save is done when the core has answered, not when the calendars reload.
  const saveEntry = usePageWrite('upsert_journal_entry', upsertJournalEntry, {
    onStored: (entry, payload) => client.setQueryData(journalEntryQuery(payload.entry_date).queryKey, entry),
  });
  const deleteEntry = usePageWrite('delete_journal_entry', ({ id }: { id: number; date: string }) => deleteJournalEntry(id), {
    onStored: (_nothing, { date }) => client.setQueryData(journalEntryQuery(date).queryKey, null),
  });

  const entry = entryQuery.data;
  const shownDay = parseIsoDate(shown)!;
  const entryExists = indicators.data?.some((indicator) => indicator.entry_date === shown) ?? false;

  const confirmDelete = () => {
    if (!entry) return;
    if (!window.confirm(`Delete the journal entry for ${longDate(shownDay)}? This cannot be undone.`)) return;
    deleteEntry.mutate({ id: entry.id, date: shown });
  };

  return (
    <div className="mx-auto flex max-w-[56rem] flex-col gap-6 p-6">
      <h1 className="flex items-center gap-2 text-2xl font-semibold">
        <Calendar className="size-6" />
        Daily Journal
      </h1>

      <div className="flex flex-wrap items-center gap-2">
        <Button variant="outline" size="sm" aria-label="Previous day" onClick={() => show(shiftIsoDate(shown, -1))}>
          <ChevronLeft className="size-4" />
        </Button>
        <DayField aria-label="Date" className="w-[10.5rem]" day={shown} latest={today} onDay={show} />
        <Button variant="outline" size="sm" aria-label="Next day" onClick={() => show(shiftIsoDate(shown, 1))}>
          <ChevronRight className="size-4" />
        </Button>
        <Button variant="ghost" size="sm" disabled={shown === today} onClick={() => show(todayIsoDate())}>
          Today
        </Button>
        <span className="text-sm text-muted-foreground">{longDate(shownDay)}</span>
        {entryExists ? <span className="ml-auto text-xs text-muted-foreground">Entry exists</span> : null}
      </div>

      {entryQuery.isPending ? (
        <p className="text-sm text-muted-foreground">Loading entry…</p>
      ) : entry !== undefined ? (
        // One key for all that belongs to the shown day: a fresh editor and panel for every day,
        // and the previous day's taken down with it.
        <Fragment key={shown}>
          <JournalEditor
            storedText={entry?.text ?? ''}
            storedTags={entry?.tags ?? []}
            updatedAt={entry?.updated_at}
            isSaving={saveEntry.isPending}
            onSave={({ text, tags }) => saveEntry.mutateAsync({ entry_date: shown, text, tags })}
          />
          <ErrorLine error={saveEntry.error} />
          <AttachmentsPanel entityType="journal_entry" entityId={entry?.id ?? null} />
          {entry ? (
            <div className="flex justify-end">
              <Button
                variant="ghost"
                size="sm"
                className="text-destructive hover:text-destructive"
                disabled={deleteEntry.isPending}
                onClick={confirmDelete}
              >
                <Trash2 className="size-4" />
                Delete entry
              </Button>
            </div>
          ) : null}
        </Fragment>
      ) : null /* a failed first read shows nothing, and offers no editor that could overwrite the entry */}
    </div>
  );
}
