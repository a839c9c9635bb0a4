// Week numbers of the planning pages: ISO weeks (Monday first, week 1 holding the year's first
// Thursday) of local calendar days, so a stored date keeps its week in every time zone.
import { parseIsoDate, shiftIsoDate } from '../../lib/calendar';

const weekMs = 7 * 24 * 60 * 60 * 1000;

/**
 * The ISO week number of a stored date, 1 to 53, or null when there is no date or it names no real
 * day. Counted on the calendar day in UTC, where every day is 24 hours long, rather than through
 * date-fns's getISOWeek, which makes a dozen dates for each: the planner counts four for every planting.
 */
export function isoWeekOf(text: string | null | undefined): number | null {
  const local = parseIsoDate(text);
  if (!local) return null;
  const day = new Date(0);
  day.setUTCFullYear(local.getFullYear(), local.getMonth(), local.getDate());
  // The week belongs to the year of its Thursday, and that year's first Thursday is in its week 1.
  day.setUTCDate(day.getUTCDate() + 3 - ((day.getUTCDay() + 6) % 7));
  const thursday = day.getTime();
  day.setUTCMonth(0, 1);
  return 1 + Math.floor((thursday - day.getTime()) / weekMs);
}

/** The date `days` calendar days later; a stored text that names no real day stays as it is. */
export function shiftDateText(text: string, days: number): string {
  return parseIsoDate(text) ? shiftIsoDate(text, days) : text;
}
