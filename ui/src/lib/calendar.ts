// Calendar arithmetic of the pages, always on local calendar days: a "yyyy-MM-dd" text is read
// back as that same local day (never through `new Date(text)`, which reads it as UTC midnight),
// and weeks run Sunday to Saturday.
import {
  addDays,
  eachDayOfInterval,
  endOfMonth,
  endOfWeek,
  format,
  isValid,
  parse,
  startOfMonth,
  startOfWeek,
} from 'date-fns';

import { toIsoDate } from './dates';

const sundayFirst = { weekStartsOn: 0 } as const;

/** The months' short names, January first. */
export const monthAbbreviations = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

/** The local day that `text` names, or null unless it is exactly "yyyy-MM-dd" of a real day. */
export function parseIsoDate(text: string | null | undefined): Date | null {
  if (!text || !/^\d{4}-\d{2}-\d{2}$/.test(text)) return null;
  const day = parse(text, 'yyyy-MM-dd', new Date());
  return isValid(day) && format(day, 'yyyy-MM-dd') === text ? day : null;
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
