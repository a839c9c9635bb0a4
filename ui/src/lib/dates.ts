const twoDigits = (n: number) => String(n).padStart(2, '0');

/**
 * The local calendar day of `date` as "yyyy-MM-dd" (a year before 1 as its number before Christ,
 * as date-fns writes it); an invalid date throws. Written by hand: date-fns's `format` reads its
 * pattern anew on every call.
 */
export function toIsoDate(date: Date): string {
  if (Number.isNaN(date.getTime())) throw new RangeError(`Invalid date: ${String(date)}`);
  const year = date.getFullYear();
  return `${String(year > 0 ? year : 1 - year).padStart(4, '0')}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}`;
}

export function todayIsoDate(): string {
  return toIsoDate(new Date());
}

/** Today's calendar day in UTC, the day the core stamps. */
export function todayUtcIsoDate(): string {
  return new Date().toISOString().slice(0, 10);
}
