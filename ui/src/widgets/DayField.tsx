import { useLayoutEffect, useRef, type ComponentProps } from 'react';

import { parseIsoDate } from '../lib/calendar';
import { Input } from './fields';

// A year of fewer than four figures is how a year reads while its figures are still being typed.
const earliestDay = '1000-01-01';

type DayFieldProps = Omit<ComponentProps<'input'>, 'type' | 'value' | 'defaultValue' | 'onChange' | 'max' | 'ref'> & {
  /** The day the page shows ("yyyy-MM-dd"). */
  day: string;
  /** The latest day that may be chosen or typed. */
  latest?: string;
  onDay: (day: string) => void;
};

/**
 * A date field for a day the page holds. The field keeps what the user types, because writing its
 * value back on a keystroke starts the part being typed over ("11" in the month would give
 * January). A complete day reaches `onDay`; a day after `latest` is refused and the field shows
 * `day` again; an unfinished one waits, and leaving the field shows `day` again. A `day` given
 * from outside (arrows, another page) shows when the field is not being typed in.
 */
export function DayField({ day, latest, onDay, onBlur, ...props }: DayFieldProps) {
  const field = useRef<HTMLInputElement>(null);
  // Not through the value attribute either: WebKit starts the typed part over when it changes. And
  // not while the user types: `day` follows the field's own changes a moment late.
  useLayoutEffect(() => {
    const input = field.current;
    if (input && document.activeElement !== input && input.value !== day) input.value = day;
  }, [day]);
  return (
    <Input
      ref={field}
      type="date"
      max={latest}
      onChange={(event) => {
        const typed = event.target.value;
        if (!parseIsoDate(typed) || typed < earliestDay) return;
        if (latest !== undefined && typed > latest) event.target.value = day;
        else onDay(typed);
      }}
      onBlur={(event) => {
        if (event.target.value !== day) event.target.value = day;
        onBlur?.(event);
      }}
      {...props}
    />
  );
}
