import { addDays, format, isValid, parse } from 'date-fns';
import { afterAll, describe, expect, it } from 'vitest';

import { monthGrid, parseIsoDate, shiftIsoDate, weekOf } from './calendar';
import { toIsoDate } from './dates';

// One zone west and one east of UTC: a page that slipped to the UTC day would be a day off in
// one of them.
const zones = [
  { tz: 'America/Los_Angeles', mayOffsetMinutes: 420 },
  { tz: 'Pacific/Auckland', mayOffsetMinutes: -720 },
];
const startZone = process.env.TZ;
afterAll(() => {
  process.env.TZ = startZone;
});

const iso = (day: Date) => toIsoDate(day);

describe.each(zones)('in $tz', ({ tz, mayOffsetMinutes }) => {
  const local = (text: string) => parseIsoDate(text)!;
  // Set inside each test: vitest collects every block before it runs any test.
  const inZone = () => {
    process.env.TZ = tz;
    expect(new Date(2024, 4, 1).getTimezoneOffset()).toBe(mayOffsetMinutes);
  };

  it.each([
    // month, first and last day of the grid, rows
    ['2026-02-01', '2026-02-01', '2026-02-28', 4], // starts on a Sunday, 28 days
    ['2024-02-15', '2024-01-28', '2024-03-02', 5], // leap year
    ['2020-02-29', '2020-01-26', '2020-02-29', 5], // leap year, starts on a Saturday, ends on one
    ['2025-02-10', '2025-01-26', '2025-03-01', 5], // starts on a Saturday, 28 days
    ['2026-08-31', '2026-07-26', '2026-09-05', 6], // starts on a Saturday, 31 days
    ['2024-06-01', '2024-05-26', '2024-07-06', 6], // starts on a Saturday, 30 days
    ['2026-03-08', '2026-03-01', '2026-04-04', 5], // daylight saving starts in the west
    ['2026-04-05', '2026-03-29', '2026-05-02', 5], // and ends in the east
    ['2026-12-31', '2026-11-29', '2027-01-02', 5], // runs into the new year
  ])('the grid of the month of %s runs from %s to %s in %i rows', (day, first, last, rows) => {
    inZone();
    const grid = monthGrid(local(day));
    expect(grid).toHaveLength(rows);
    expect(grid.every((week) => week.length === 7 && week[0].getDay() === 0 && week[6].getDay() === 6)).toBe(true);
    const days = grid.flat().map(iso);
    expect([days[0], days[days.length - 1]]).toEqual([first, last]);
    expect(new Set(days).size).toBe(days.length);
  });

  it.each([
    ['2026-12-31', '2026-12-27', '2027-01-02'],
    ['2026-03-08', '2026-03-08', '2026-03-14'], // a Sunday opens its own week
    ['2024-05-04', '2024-04-28', '2024-05-04'], // a Saturday closes it
    ['2024-05-01', '2024-04-28', '2024-05-04'],
  ])('the week of %s runs from Sunday %s to Saturday %s', (day, sunday, saturday) => {
    inZone();
    const week = weekOf(local(day));
    expect([iso(week.start), iso(week.end)]).toEqual([sunday, saturday]);
    expect(week.days.map(iso)).toHaveLength(7);
    expect(iso(week.days[6])).toBe(saturday);
  });

  it.each([
    ['2024-05-01', 1, '2024-05-02'],
    ['2024-05-01', -1, '2024-04-30'],
    ['2024-02-28', 1, '2024-02-29'],
    ['2023-02-28', 1, '2023-03-01'],
    ['2026-03-07', 1, '2026-03-08'],
    ['2026-04-05', -1, '2026-04-04'],
    ['2024-05-01', -30, '2024-04-01'],
    ['2024-05-01', 30, '2024-05-31'],
    ['2026-12-31', 1, '2027-01-01'],
  ])('%s moved by %i days is %s', (day, days, expected) => {
    inZone();
    expect(shiftIsoDate(day, days)).toBe(expected);
  });

  it("reads and writes every day of four years, and refuses what isn't one, as date-fns's parse and format do", () => {
    inZone();
    const byDateFns = (text: string) => {
      const day = parse(text, 'yyyy-MM-dd', new Date());
      return isValid(day) && format(day, 'yyyy-MM-dd') === text ? day : null;
    };
    const texts: string[] = [];
    for (let day = new Date(2023, 0, 1); day.getFullYear() < 2027; day = addDays(day, 1)) {
      const text = format(day, 'yyyy-MM-dd');
      texts.push(text, text.replace(/-\d\d$/, '-31'), text.replace(/-\d\d$/, '-30'), text.replace(/-\d\d-/, '-13-'));
      expect(toIsoDate(day)).toBe(text);
    }
    texts.push('0001-01-01', '0050-06-15', '0099-12-31', '0100-02-29', '0000-01-01', '9999-12-31', '1900-02-29', '2000-02-29');
    for (const text of texts) expect(parseIsoDate(text)?.getTime() ?? null).toBe(byDateFns(text)?.getTime() ?? null);
    const past = new Date(2000, 0, 1);
    past.setFullYear(0, 5, 1);
    expect(toIsoDate(past)).toBe(format(past, 'yyyy-MM-dd'));
  });

  it('reads a date text as that local day, at its midnight', () => {
    inZone();
    const day = local('2024-05-01');
    expect([day.getFullYear(), day.getMonth(), day.getDate(), day.getHours()]).toEqual([2024, 4, 1, 0]);
  });
});

describe('parseIsoDate', () => {
  it.each([['2024-02-30'], ['2023-02-29'], ['2024-13-01'], ['2024-5-1'], ['2024-05-01T00:00'], [' 2024-05-01'], [''], [null]])(
    'refuses %j',
    (text) => {
      expect(parseIsoDate(text)).toBeNull();
    },
  );
});
