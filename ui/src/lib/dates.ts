import { format, isValid } from 'date-fns';

/** The local calendar day of `date` as "yyyy-MM-dd"; an invalid date throws. */
export function toIsoDate(date: Date): string {
  if (!isValid(date)) throw new RangeError(`Invalid date: ${String(date)}`);
  return format(date, 'yyyy-MM-dd');
}

export function todayIsoDate(): string {
  return toIsoDate(new Date());
}

/** Today's calendar day in UTC, the day the core stamps. */
export function todayUtcIsoDate(): string {
  return new Date().toISOString().slice(0, 10);
}
