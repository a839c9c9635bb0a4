import { useQuery } from '@tanstack/react-query';
import { addDays, format, startOfDay } from 'date-fns';
import { CalendarRange, ChevronLeft, ChevronRight, Tag } from 'lucide-react';
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useNavigate } from 'react-router-dom';

import { weekOf } from '../../lib/calendar';
import { mergeClassNames } from '../../lib/classNames';
import { toIsoDate, todayIsoDate } from '../../lib/dates';
import { pageHeadingId } from '../../lib/pageFocus';
import { journalRangeQuery } from '../../lib/queries/journal';
import type { JournalEntry } from '../../lib/shapes';
import { Badge } from '../../widgets/Badge';
import { Button } from '../../widgets/Button';
import { excerpt } from './excerpt';

const shownTags = 3;

function DayCard({
  day,
  isToday,
  entry,
  onOpen,
  onFocus,
  onKeyDown,
  cardRef,
}: {
  day: Date;
  isToday: boolean;
  entry: JournalEntry | undefined;
  onOpen: () => void;
  onFocus: () => void;
  onKeyDown: (event: KeyboardEvent<HTMLButtonElement>) => void;
  cardRef: (element: HTMLButtonElement | null) => void;
}) {
  const hidden = entry ? entry.tags.length - shownTags : 0;
  return (
    <button
      type="button"
      ref={cardRef}
      data-date={toIsoDate(day)}
      onClick={onOpen}
      onFocus={onFocus}
      onKeyDown={onKeyDown}
      className={mergeClassNames(
        'flex min-h-[200px] min-w-0 flex-col gap-2 rounded-xl border bg-card px-1.5 py-2 text-left transition-colors hover:bg-accent xl:p-3',
        isToday && 'border-primary ring-1 ring-primary',
      )}
    >
      <div className="flex items-start justify-between">
        <div>
          <div className="text-xs font-medium text-muted-foreground uppercase">{format(day, 'EEE')}</div>
          <div className="text-lg font-semibold">{format(day, 'd')}</div>
        </div>
        {entry ? <span role="img" aria-label="Has journal entry" className="mt-1 size-2 rounded-full bg-primary" /> : null}
      </div>
      {entry ? (
        <p className="line-clamp-6 text-xs break-words whitespace-pre-wrap">{excerpt(entry.text, 280)}</p>
      ) : (
        <p className="text-xs text-muted-foreground">No entry</p>
      )}
      {entry && entry.tags.length > 0 ? (
        <div className="mt-auto flex flex-wrap gap-1">
          {entry.tags.slice(0, shownTags).map((tag) => (
            // A tag longer than the card is cut short with an ellipsis rather than run out of it.
            <Badge key={tag} variant="secondary" className="inline-block max-w-full truncate px-1 text-[0.65rem]">
              <Tag className="mr-0.5 inline size-2.5 align-[-0.1em]" />
              {tag}
            </Badge>
          ))}
          {hidden > 0 ? <span className="text-[0.65rem] text-muted-foreground">+{hidden}</span> : null}
        </div>
      ) : null}
    </button>
  );
}

export function WeekCalendarPage() {
  const navigate = useNavigate();
  const [anchor, setAnchor] = useState(() => startOfDay(new Date()));
  const today = todayIsoDate();

  const week = weekOf(anchor);
  const [start, end] = [toIsoDate(week.start), toIsoDate(week.end)];
  const entries = useQuery(journalRangeQuery(start, end));
  const byDate = new Map(entries.data?.map((entry) => [entry.entry_date, entry]));

  // A focused card is the anchor day, and the arrow keys move it; the focus follows the anchor,
  // into the next week when it crosses.
  const cards = useRef(new Map<string, HTMLButtonElement>());
  const [focusAnchor, setFocusAnchor] = useState(false);
  useEffect(() => {
    if (!focusAnchor) return;
    cards.current.get(toIsoDate(anchor))?.focus();
    setFocusAnchor(false);
  }, [anchor, focusAnchor]);
  const onCardKey = (event: KeyboardEvent<HTMLButtonElement>) => {
    const step = event.key === 'ArrowLeft' ? -1 : event.key === 'ArrowRight' ? 1 : 0;
    if (step === 0) return;
    event.preventDefault();
    setAnchor(addDays(anchor, step));
    setFocusAnchor(true);
  };

  return (
    <div className="mx-auto flex max-w-[80rem] flex-col gap-6 p-6">
      <h1 id={pageHeadingId} className="flex items-center gap-2 text-2xl font-semibold">
        <CalendarRange className="size-6" />
        Weekly Calendar
      </h1>

      <div className="flex items-center gap-2">
        <Button variant="outline" size="sm" aria-label="Previous week" onClick={() => setAnchor(addDays(anchor, -7))}>
          <ChevronLeft className="size-4" />
        </Button>
        <div className="min-w-[16rem] text-center font-medium">
          {format(week.start, 'MMM d')} – {format(week.end, 'MMM d, yyyy')}
        </div>
        <Button variant="outline" size="sm" aria-label="Next week" onClick={() => setAnchor(addDays(anchor, 7))}>
          <ChevronRight className="size-4" />
        </Button>
        <Button variant="ghost" size="sm" onClick={() => setAnchor(startOfDay(new Date()))}>
          This week
        </Button>
      </div>

      {/* Seven columns in 1024 px leave a card 67 px inside the usual gaps and padding, short of a
          long word ("Transplanted", 74 px) or a tag chip ("greenhouse", 80 px). */}
      <div className="grid grid-cols-1 gap-3 md:grid-cols-7 md:gap-2 xl:gap-3">
        {week.days.map((day) => {
          const iso = toIsoDate(day);
          return (
            <DayCard
              key={iso}
              day={day}
              isToday={iso === today}
              entry={byDate.get(iso)}
              onOpen={() => navigate(`/journal?date=${iso}`)}
              onFocus={() => setAnchor(day)}
              onKeyDown={onCardKey}
              cardRef={(element) => {
                if (element) cards.current.set(iso, element);
                else cards.current.delete(iso);
              }}
            />
          );
        })}
      </div>

      <p className="text-sm text-muted-foreground">Click a day to edit its journal entry.</p>
    </div>
  );
}
