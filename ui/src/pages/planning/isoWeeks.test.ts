import { addDays, format, getISOWeek } from 'date-fns';
import { describe, expect, it } from 'vitest';

import { isoWeekOf, shiftDateText } from './isoWeeks';

// scripts/test.sh runs this file again in time zones on both sides of the date line.
describe('isoWeekOf', () => {
  it.each([
    ['2026-03-02', 10],
    ['2027-06-10', 23],
    ['2026-01-01', 1], // a Thursday
    ['2027-01-01', 53], // a Friday: the last week of 2026
    ['2021-01-03', 53], // a Sunday, still in 2020's week 53
    ['2024-12-30', 1], // a Monday in the week of 2025's first Thursday
    ['2026-12-31', 53],
    ['2025-03-09', 10], // the day the clocks change in California
    ['2025-04-06', 14], // and in New Zealand
    ['2026-10-04', 40], // and in New South Wales
  ])('%s is in week %i', (date, week) => {
    expect(isoWeekOf(date)).toBe(week);
  });

  it("counts every day of 1999 to 2032 in date-fns's getISOWeek's week", () => {
    for (let day = new Date(1999, 0, 1); day.getFullYear() < 2033; day = addDays(day, 1)) {
      expect(isoWeekOf(format(day, 'yyyy-MM-dd'))).toBe(getISOWeek(day));
    }
  });

  it.each([[null], [undefined], [''], ['2026-02-30'], ['2026-13-01'], ['2026-3-2'], ['not a date'], ['2026-03-02T00:00']])(
    '%j has no week',
    (text) => {
      expect(isoWeekOf(text)).toBeNull();
    },
  );
});

describe('shiftDateText', () => {
  it.each([
    ['2026-10-26', 14, '2026-11-09'],
    ['2026-03-02', 7, '2026-03-09'],
    ['2025-03-05', 7, '2025-03-12'], // across the spring change in the Americas
    ['2025-04-02', 7, '2025-04-09'], // across the autumn change down under
    ['2025-10-01', 7, '2025-10-08'],
    ['2026-12-28', 7, '2027-01-04'],
    ['2024-02-22', 7, '2024-02-29'],
    ['2026-03-09', -7, '2026-03-02'],
    ['2026-03-09', 0, '2026-03-09'],
  ])('%s moved by %i days is %s', (date, days, expected) => {
    expect(shiftDateText(date, days)).toBe(expected);
  });

  it.each([['2026-02-30'], ['garbage'], ['']])('%j is left as it is', (text) => {
    expect(shiftDateText(text, 14)).toBe(text);
  });
});
