// Week numbers of the planning pages: ISO weeks (Monday first, week 1 holding the year's first
// Thursday) of local calendar days, so a stored date keeps its week in every time zone.
import { getISOWeek } from 'date-fns';

import { parseIsoDate, shiftIsoDate } from '../../lib/calendar';

/** The ISO week number of a stored date, 1 to 53, or null when there is no date or it names no real day. */
export function isoWeekOf(text: string | null | undefined): number | null {
  const day = parseIsoDate(text);
  return day ? getISOWeek(day) : null;
}

/** The date `days` calendar days later; a stored text that names no real day stays as it is. */
export function shiftDateText(text: string, days: number): string {
  return parseIsoDate(text) ? shiftIsoDate(text, days) : text;
}
