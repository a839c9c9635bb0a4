import { describe, expect, it } from 'vitest';

import type { AnnualGoal } from '../../lib/shapes';
import { goalCategoryColor, goalCategoryLabel, goalsNeedingCheckIn, goalSummary } from './goalVocabulary';

function goal(fields: Partial<AnnualGoal>): AnnualGoal {
  return {
    id: 1,
    year: 2026,
    description: 'Plant an orchard',
    category: 'garden',
    target_date: null,
    progress_percent: 0,
    notes: '',
    created_at: '2026-01-01T00:00:00.000Z',
    updated_at: '2026-01-01T00:00:00.000Z',
    ...fields,
  };
}

describe('goal summary', () => {
  it.each([
    [[0, 50, 100], { count: 3, complete: 1, averageProgress: 50 }],
    [[33, 34], { count: 2, complete: 0, averageProgress: 34 }],
    [[100, 120], { count: 2, complete: 2, averageProgress: 110 }],
    [[], { count: 0, complete: 0, averageProgress: 0 }],
  ])('progress %j gives %j', (progress, summary) => {
    expect(goalSummary(progress.map((p) => goal({ progress_percent: p })))).toEqual(summary);
  });
});

describe('quarterly check-in', () => {
  const may = new Date(2026, 4, 15, 12, 0);
  const february = new Date(2026, 1, 15, 12, 0);
  const before = (now: Date, ms: number) => new Date(now.getTime() - ms).toISOString();
  const day = 86_400_000;

  it.each([
    ['in May a goal at 0 % updated yesterday', may, { progress_percent: 0, updated_at: before(may, day) }, true],
    ['in May a goal at 5 % updated yesterday', may, { progress_percent: 5, updated_at: before(may, day) }, false],
    ['in February a goal at 0 % updated yesterday', february, { progress_percent: 0, updated_at: before(february, day) }, false],
    ['a goal updated exactly 90 days ago', february, { progress_percent: 5, updated_at: before(february, 90 * day) }, false],
    ['a goal updated 90 days and a minute ago', february, { progress_percent: 5, updated_at: before(february, 90 * day + 60_000) }, true],
    ['a finished goal untouched for 100 days', may, { progress_percent: 100, updated_at: before(may, 100 * day) }, true],
    ['a stalled goal of another year', may, { year: 2025, progress_percent: 0, updated_at: before(may, 200 * day) }, false],
  ])('%s: listed %s', (_, now, fields, listed) => {
    expect(goalsNeedingCheckIn([goal(fields)], 2026, now).length).toBe(listed ? 1 : 0);
  });
});

describe('categories', () => {
  it.each([
    ['financial', 'Financial', '#dc2626'],
    ['travel', 'travel', '#64748b'],
  ])('%s shows as %s in %s', (category, label, color) => {
    expect([goalCategoryLabel(category), goalCategoryColor(category)]).toEqual([label, color]);
  });
});
