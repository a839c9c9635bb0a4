import { addDays, format } from 'date-fns';

import { weekOf } from './calendar';
import { toIsoDate } from './dates';

export interface ShownWeek {
  /** Local calendar dates "yyyy-MM-dd" of the week's Sunday and Saturday. */
  start: string;
  end: string;
  /** "Jun 1 – Jun 7, 2025"; only the end carries the year. */
  label: string;
}

/** The Sunday-to-Saturday week of local calendar days that holds `anchor`. */
export function weekAround(anchor: Date): ShownWeek {
  const { start, end } = weekOf(anchor);
  return {
    start: toIsoDate(start),
    end: toIsoDate(end),
    label: `${format(start, 'MMM d')} – ${format(end, 'MMM d, yyyy')}`,
  };
}

/**
 * The anchor moved by whole weeks of calendar days: a week across a change of daylight-saving time
 * is still seven days, not 7 × 24 hours.
 */
export const shiftWeeks = (anchor: Date, weeks: number) => addDays(anchor, 7 * weeks);
