import { useQuery, useQueryClient } from '@tanstack/react-query';
import { format } from 'date-fns';
import { Calendar, ChevronLeft, ChevronRight, Trash2 } from 'lucide-react';
import { Fragment, useCallback, useEffect, useId, useRef, useState } from 'react';
import { useBlocker, useSearchParams, type Location } from 'react-router-dom';

import { parseIsoDate, shiftIsoDate } from '../../lib/calendar';
import { confirmed } from '../../lib/confirmed';
import { todayIsoDate } from '../../lib/dates';
import { pageHeadingId } from '../../lib/pageFocus';
import { journalEntryQuery, journalIndicatorsQuery } from '../../lib/queries/journal';
import type { JournalEntryUpsert } from '../../lib/shapes';
import { usePageWrite } from '../../lib/usePageWrite';
import { beforeWindowClose } from '../../lib/windowClose';
import { Button } from '../../widgets/Button';
import { DayField } from '../../widgets/DayField';
import { ErrorLine } from '../../widgets/ErrorLine';
import { AttachmentsPanel } from '../attachments/AttachmentsPanel';
import { type JournalDraft, JournalEditor, type JournalEditorHandle } from './JournalEditor';

export const longDate = (day: Date) => format(day, 'EEEE, MMMM d, yyyy');

/**
 * The shown date lives in the address (#/journal?date=yyyy-MM-dd), so that another page opening
 * a day, or going back and forward, moves the page with it; the page's own day changes replace
 * the history step. Without a date, or with one that names no real day, the page shows the day
 * it was opened on (today then: a midnight passing does not move the page, nor its edits).
 */
function useShownDate(): [string, (date: string) => void, (location: Location) => string] {
  const [params, setParams] = useSearchParams();
  const [openedOn] = useState(todayIsoDate);
  const dateOf = useCallback(
    (search: URLSearchParams) => {
      const asked = search.get('date');
      return parseIsoDate(asked) ? asked! : openedOn;
    },
    [openedOn],
  );
  const show = (date: string) => {
    if (parseIsoDate(date)) setParams({ date }, { replace: true });
  };
  const shownAt = useCallback((location: Location) => dateOf(new URLSearchParams(location.search)), [dateOf]);
  return [dateOf(params), show, shownAt];
}

/**
 * Holds every move to another day or page, and the window's close, until the editor has stored
 * what it holds, as Ctrl+S would; a save that fails keeps the page on its day with the edits and
 * the message. A second close of the window with the same edits after a refused one closes it: a
 * save that cannot succeed must not keep the window open for good.
 */
function useEditsStoredBeforeLeaving(shownAt: (location: Location) => string) {
  const editor = useRef<JournalEditorHandle>(null);
  const blocker = useBlocker(
    useCallback(
      ({ currentLocation, nextLocation }: { currentLocation: Location; nextLocation: Location }) =>
        (editor.current?.hasUnsaved() ?? false) &&
        (nextLocation.pathname !== currentLocation.pathname || shownAt(nextLocation) !== shownAt(currentLocation)),
      [shownAt],
    ),
  );
  // The blocker as last drawn: a move made while one is held replaces its target.
  const held = useRef(blocker);
  held.current = blocker;
  useEffect(() => {
    if (blocker.state !== 'blocked') return;
    void (editor.current?.settle() ?? Promise.resolve(true)).then((stored) => {
      const move = held.current;
      if (move.state !== 'blocked') return;
      if (stored) move.proceed();
      else move.reset();
    });
  }, [blocker.state]);

  useEffect(() => {
    let refused: string | null = null;
    const key = (draft: JournalDraft) => JSON.stringify(draft);
    return beforeWindowClose(async () => {
      const shown = editor.current;
      if (!shown || (await shown.settle())) return true;
      const draft = key(shown.draft());
      const again = refused === draft;
      refused = draft;
      return again;
    });
  }, []);
  return editor;
}

export function JournalPage() {
  const [shown, show, shownAt] = useShownDate();
  const editor = useEditsStoredBeforeLeaving(shownAt);
  const today = todayIsoDate();
  const client = useQueryClient();

  const entryQuery = useQuery(journalEntryQuery(shown));
  const [from, to] = [shiftIsoDate(shown, -30), shiftIsoDate(shown, 30)];
  const indicators = useQuery(journalIndicatorsQuery(from, to));

  // The save is done when the core has answered, not when the calendars reload.
  const saveEntry = usePageWrite('upsert_journal_entry', (payload: JournalEntryUpsert) => ({ payload }), {
    onStored: (entry, payload) => client.setQueryData(journalEntryQuery(payload.entry_date).queryKey, entry),
  });
  const deleteEntry = usePageWrite('delete_journal_entry', ({ id }: { id: number; date: string }) => ({ id }), {
    onStored: (_nothing, { date }) => client.setQueryData(journalEntryQuery(date).queryKey, null),
  });

  // The failure line stands under the editor, below the fold of a small window: a new failure is
  // brought into view, so that a save refused on the way to another day is seen to be.
  const failureId = useId();
  useEffect(() => {
    if (saveEntry.error) document.getElementById(failureId)?.scrollIntoView({ block: 'nearest' });
  }, [saveEntry.error, failureId]);

  const entry = entryQuery.data;
  const shownDay = parseIsoDate(shown)!;
  const entryExists = indicators.data?.some((indicator) => indicator.entry_date === shown) ?? false;

  const confirmDelete = () => {
    if (!entry) return;
    if (!confirmed(`Delete the journal entry for ${longDate(shownDay)}? This cannot be undone.`)) return;
    deleteEntry.mutate({ id: entry.id, date: shown });
  };

  return (
    <div className="mx-auto flex max-w-[56rem] flex-col gap-6 p-6">
      <h1 id={pageHeadingId} className="flex items-center gap-2 text-2xl font-semibold">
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
        <div className="text-sm text-muted-foreground">{longDate(shownDay)}</div>
        {entryExists ? <div className="ml-auto text-xs text-muted-foreground">Entry exists</div> : null}
      </div>

      {entryQuery.isPending ? (
        <p className="text-sm text-muted-foreground">Loading entry…</p>
      ) : entry !== undefined ? (
        // One key for all that belongs to the shown day: a fresh editor and panel for every day,
        // and the previous day's taken down with it.
        <Fragment key={shown}>
          <JournalEditor
            ref={editor}
            storedText={entry?.text ?? ''}
            storedTags={entry?.tags ?? []}
            updatedAt={entry?.updated_at}
            isSaving={saveEntry.isPending}
            onSave={({ text, tags }) => saveEntry.mutateAsync({ entry_date: shown, text, tags })}
          />
          <ErrorLine id={failureId} error={saveEntry.error} />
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
