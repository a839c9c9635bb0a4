// Calendar arithmetic of the pages, always on local calendar days: a "yyyy-MM-dd" text is read
// back as that same local day (never through `new Date(text)`, which reads it as UTC midnight),
// and weeks run Sunday to Saturday.
import {
  addDays,
  eachDayOfInterval,
  endOfMonth,
  endOfWeek,
  startOfMonth,
  startOfWeek,
} from 'date-fns';

import { toIsoDate } from './dates';

const sundayFirst = { weekStartsOn: 0 } as const;

/** The months' short names, January first. */
export const monthAbbreviations = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

const isoDay = /^(\d{4})-(\d{2})-(\d{2})$/;

/**
 * The local day that `text` names, at its midnight, or null unless it is exactly "yyyy-MM-dd" of
 * a real day (of the years 1 to 9999). Read by hand rather than through date-fns's `parse` and
 * `format`, which read their patterns anew on every call: a page may read thousands of dates.
 */
export function parseIsoDate(text: string | null | undefined): Date | null {
  const parts = text ? isoDay.exec(text) : null;
  if (!parts) return null;
  const [year, month, date] = [Number(parts[1]), Number(parts[2]) - 1, Number(parts[3])];
  if (year === 0) return null;
  // setFullYear, unlike the constructor, leaves the years 1 to 99 as they are.
  const day = new Date(2000, 0, 1);
  day.setFullYear(year, month, date);
  day.setHours(0, 0, 0, 0);
  // A day past its month's end, or one that the zone skipped, comes out as another day.
  return day.getFullYear() === year && day.getMonth() === month && day.getDate() === date ? day : null;
}

/** `iso` moved by `days` local calendar days (across daylight-saving changes too). */
export function shiftIsoDate(iso: string, days: number): string {
  const day = parseIsoDate(iso);
  if (!day) throw new RangeError(`Invalid date: ${iso}`);
  return toIsoDate(addDays(day, days));
}

export interface Week {
  /** The Sunday. */
  start: Date;
  /** The Saturday. */
  end: Date;
  days: Date[];
}

/** The Sunday-to-Saturday week that holds `day`. */
export function weekOf(day: Date): Week {
  const start = startOfWeek(day, sundayFirst);
  const end = endOfWeek(day, sundayFirst);
  return { start, end, days: eachDayOfInterval({ start, end }) };
}

/**
 * The month grid of the month that holds `day`: weeks from the Sunday on or before its first day
 * to the Saturday on or after its last day, four to six rows of seven days.
 */
export function monthGrid(day: Date): Date[][] {
  const first = startOfWeek(startOfMonth(day), sundayFirst);
  const last = endOfWeek(endOfMonth(day), sundayFirst);
  const days = eachDayOfInterval({ start: first, end: last });
  const rows: Date[][] = [];
  for (let i = 0; i < days.length; i += 7) rows.push(days.slice(i, i + 7));
  return rows;
}
