// Run under several TZ values (scripts/test.sh): the cases name local times, and the ones at
// midnight next to a change of clocks are where arithmetic in hours instead of days goes wrong.
import { describe, expect, it } from 'vitest';

import { shiftWeeks, weekAround } from './shownWeek';

const local = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min);

describe('weekAround', () => {
  it.each([
    ['a Sunday at midnight starts its own week', local(2025, 3, 9), '2025-03-09', '2025-03-15', 'Mar 9 – Mar 15, 2025'],
    ['a Saturday just before midnight ends its own week', local(2025, 3, 15, 23, 59), '2025-03-09', '2025-03-15', 'Mar 9 – Mar 15, 2025'],
    ['a Wednesday in a week whose clocks go back', local(2025, 4, 9, 12), '2025-04-06', '2025-04-12', 'Apr 6 – Apr 12, 2025'],
    ['a week across the new year shows only the end year', local(2026, 12, 30), '2026-12-27', '2027-01-02', 'Dec 27 – Jan 2, 2027'],
    ['a week across a month end', local(2025, 5, 31, 8), '2025-05-25', '2025-05-31', 'May 25 – May 31, 2025'],
  ])('%s', (_name, anchor, start, end, label) => {
    expect(weekAround(anchor)).toEqual({ start, end, label });
  });
});

describe('shiftWeeks', () => {
  it.each([
    ['back from the Sunday after the clocks went forward', local(2025, 3, 9), -1, '2025-03-02'],
    ['forward over the clocks going forward', local(2025, 3, 2), 1, '2025-03-09'],
    ['forward from the Sunday the clocks go back', local(2025, 4, 6), 1, '2025-04-13'],
    ['back from the Sunday the clocks went back', local(2025, 4, 13), -1, '2025-04-06'],
    ['forward over the clocks going back in autumn', local(2025, 11, 2), 1, '2025-11-09'],
    ['forward over the new year', local(2026, 12, 27), 1, '2027-01-03'],
  ])('moves a week of calendar days %s', (_name, anchor, weeks, sunday) => {
    const moved = shiftWeeks(anchor, weeks);
    expect(weekAround(moved).start).toBe(sunday);
    expect([moved.getHours(), moved.getMinutes()]).toEqual([0, 0]);
  });
});
