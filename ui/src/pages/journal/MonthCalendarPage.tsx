import { useQuery } from '@tanstack/react-query';
import { addMonths, format, isSameMonth, startOfMonth } from 'date-fns';
import { CalendarDays, ChevronLeft, ChevronRight, Paperclip, Tag } from 'lucide-react';
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';

import { monthGrid } from '../../lib/calendar';
import { mergeClassNames } from '../../lib/classNames';
import { toIsoDate, todayIsoDate } from '../../lib/dates';
import { journalIndicatorsQuery } from '../../lib/queries/journal';
import { pageHeadingId } from '../../lib/pageFocus';
import type { JournalDayIndicator } from '../../lib/shapes';
import { Button } from '../../widgets/Button';
import { dayCellLabel } from './dayCellLabel';

const weekdays = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];

function DayCell({
  iso,
  day,
  inMonth,
  isToday,
  indicator,
  onOpen,
}: {
  iso: string;
  day: Date;
  inMonth: boolean;
  isToday: boolean;
  indicator: JournalDayIndicator | undefined;
  onOpen: () => void;
}) {
  return (
    <button
      type="button"
      data-date={iso}
      onClick={onOpen}
      // A day outside the month is set apart by the muted ground and text: at the 40 % opacity of
      // old its number was 2.9 : 1 on the light card.
      className={mergeClassNames(
        'flex min-h-[88px] flex-col gap-1 bg-card p-2 text-left transition-colors hover:bg-accent',
        !inMonth && 'bg-muted text-muted-foreground',
      )}
    >
      {/* The date and what the day holds are said in words; what shows them is not read. */}
      <span className="sr-only">{dayCellLabel(day, indicator)}</span>
      <div aria-hidden="true" className="flex items-center justify-between">
        <span
          className={mergeClassNames(
            'flex size-7 items-center justify-center rounded-full text-sm',
            isToday && 'bg-primary font-semibold text-primary-foreground',
          )}
        >
          {format(day, 'd')}
        </span>
        {indicator?.has_text ? (
          <span role="img" aria-label="Has journal entry" className="size-2 rounded-full bg-primary" />
        ) : null}
      </div>
      <div aria-hidden="true" className="flex gap-2 text-xs text-muted-foreground">
        {indicator && indicator.tag_count > 0 ? (
          <span className="flex items-center gap-0.5">
            <Tag className="size-3" />
            {indicator.tag_count}
          </span>
        ) : null}
        {indicator && indicator.attachment_count > 0 ? (
          <span className="flex items-center gap-0.5">
            <Paperclip className="size-3" />
            {indicator.attachment_count}
          </span>
        ) : null}
      </div>
    </button>
  );
}

export function MonthCalendarPage() {
  const navigate = useNavigate();
  const [month, setMonth] = useState(() => startOfMonth(new Date()));
  const today = todayIsoDate();
  const isCurrentMonth = isSameMonth(month, new Date());

  const rows = monthGrid(month);
  const [start, end] = [toIsoDate(rows[0][0]), toIsoDate(rows[rows.length - 1][6])];
  const indicators = useQuery(journalIndicatorsQuery(start, end));
  const byDate = new Map(indicators.data?.map((indicator) => [indicator.entry_date, indicator]));

  return (
    <div className="mx-auto flex max-w-[72rem] flex-col gap-6 p-6">
      <h1 id={pageHeadingId} className="flex items-center gap-2 text-2xl font-semibold">
        <CalendarDays className="size-6" />
        Monthly Calendar
      </h1>

      <div className="flex items-center gap-2">
        <Button variant="outline" size="sm" aria-label="Previous month" onClick={() => setMonth(addMonths(month, -1))}>
          <ChevronLeft className="size-4" />
        </Button>
        <div className="min-w-[11rem] text-center font-medium">{format(month, 'MMMM yyyy')}</div>
        <Button variant="outline" size="sm" aria-label="Next month" onClick={() => setMonth(addMonths(month, 1))}>
          <ChevronRight className="size-4" />
        </Button>
        <Button variant="ghost" size="sm" disabled={isCurrentMonth} onClick={() => setMonth(startOfMonth(new Date()))}>
          Today
        </Button>
      </div>

      <div className="overflow-hidden rounded-xl border">
        <div className="grid grid-cols-7 border-b bg-muted text-xs font-medium text-muted-foreground">
          {weekdays.map((name) => (
            <div key={name} className="px-2 py-1.5">
              {name}
            </div>
          ))}
        </div>
        <div className="grid grid-cols-7 gap-px bg-border">
          {rows.flat().map((day) => {
            const iso = toIsoDate(day);
            return (
              <DayCell
                key={iso}
                iso={iso}
                day={day}
                inMonth={isSameMonth(day, month)}
                isToday={iso === today}
                indicator={byDate.get(iso)}
                onOpen={() => navigate(`/journal?date=${iso}`)}
              />
            );
          })}
        </div>
      </div>

      <p className="text-sm text-muted-foreground">
        Click any day to open its journal entry. Green dot = entry written that day.
      </p>
    </div>
  );
}
