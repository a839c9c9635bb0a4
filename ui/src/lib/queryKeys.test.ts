import { QueryClient, type QueryKey } from '@tanstack/react-query';
import { describe, expect, it } from 'vitest';

import { markStale } from './invalidation';
import { queryKeys } from './queryKeys';

describe('query keys', () => {
  it.each([
    [queryKeys.farmProfile(), ['farm-profile']],
    [queryKeys.journal('2026-03-01'), ['journal', '2026-03-01']],
    [queryKeys.journalIndicators('2026-03-01', '2026-03-31'), ['journal-indicators', '2026-03-01', '2026-03-31']],
    [queryKeys.attachments('journal_entry', 4), ['attachments', 'journal_entry', 4]],
    [queryKeys.seasonal(2026, 'spring'), ['seasonal', 2026, 'spring']],
    [queryKeys.maintenanceTasks('all'), ['maintenance-tasks', 'all']],
    [queryKeys.transactions('2026-01-01', '2026-12-31', null), ['transactions', '2026-01-01', '2026-12-31', null]],
    [queryKeys.yearAtAGlance(), ['year-at-a-glance']],
  ])('%j is the key %j', (key, expected) => {
    expect(key).toEqual(expected);
  });
});

describe('invalidation after a write', () => {
  const cached: QueryKey[] = [
    queryKeys.beds(),
    queryKeys.plantings(2025),
    queryKeys.plantings(2026),
    queryKeys.attachments('journal_entry', 1),
    queryKeys.attachments('journal_entry', 2),
    queryKeys.attachments('maintenance_task', 1),
    queryKeys.meals('2026-03-01', '2026-03-07'),
    queryKeys.mealIngredients(5),
    queryKeys.mealIngredients(6),
    queryKeys.maintenanceTasks('all'),
    queryKeys.maintenanceTasks('open'),
    queryKeys.projectTasks(9),
    queryKeys.weekSchedule('2026-03-01', '2026-03-07'),
    queryKeys.farmProfile(),
    queryKeys.goals(2026),
    queryKeys.seasonal(2025, 'fall'),
    queryKeys.yearAtAGlance(2026),
  ];

  async function staleAfter(write: (client: QueryClient) => Promise<void>) {
    const client = new QueryClient();
    for (const key of cached) client.setQueryData(key, 'data');
    await write(client);
    return cached.filter((key) => client.getQueryState(key)?.isInvalidated);
  }

  it.each([
    ['delete_bed marks the beds, every year of plantings and the reads that join them',
      (c: QueryClient) => markStale(c, 'delete_bed'),
      [queryKeys.beds(), queryKeys.plantings(2025), queryKeys.plantings(2026), queryKeys.weekSchedule('2026-03-01', '2026-03-07'),
        queryKeys.yearAtAGlance(2026)]],
    ['upsert_planting marks every year of plantings, the week schedule and the year at a glance',
      (c: QueryClient) => markStale(c, 'upsert_planting', { year: 2026 }),
      [queryKeys.plantings(2025), queryKeys.plantings(2026), queryKeys.weekSchedule('2026-03-01', '2026-03-07'),
        queryKeys.yearAtAGlance(2026)]],
    ['a planting shifted on the succession chart also marks every week of the schedule',
      (c: QueryClient) => markStale(c, 'upsert_planting', { year: 2026, shifted: true }),
      [queryKeys.plantings(2025), queryKeys.plantings(2026), queryKeys.weekSchedule('2026-03-01', '2026-03-07'),
        queryKeys.yearAtAGlance(2026)]],
    ['a goal write marks every year of goals and of the year at a glance', (c: QueryClient) => markStale(c, 'delete_annual_goal'),
      [queryKeys.goals(2026), queryKeys.yearAtAGlance(2026)]],
    ['a seasonal seed marks every season and the year at a glance', (c: QueryClient) => markStale(c, 'seed_seasonal'),
      [queryKeys.seasonal(2025, 'fall'), queryKeys.yearAtAGlance(2026)]],
    ['a succession template marks the plantings of every year and the reads that join them',
      (c: QueryClient) => markStale(c, 'apply_succession_template', { year: 2025 }),
      [queryKeys.plantings(2025), queryKeys.plantings(2026), queryKeys.weekSchedule('2026-03-01', '2026-03-07'),
        queryKeys.yearAtAGlance(2026)]],
    // The tasks' lists count each task's attachments.
    ['upload_attachment marks every attachment list and the task lists that count them',
      (c: QueryClient) => markStale(c, 'upload_attachment', { entityType: 'journal_entry', entityId: 2 }),
      [queryKeys.attachments('journal_entry', 1), queryKeys.attachments('journal_entry', 2),
        queryKeys.attachments('maintenance_task', 1), queryKeys.maintenanceTasks('all'), queryKeys.maintenanceTasks('open'),
        queryKeys.projectTasks(9)]],
    // An ingredient is read with its pantry or freezer row, whose stock cooking changes.
    ['cooking a meal marks the meals and the ingredients of every meal', (c: QueryClient) => markStale(c, 'set_meal_consumed'),
      [queryKeys.meals('2026-03-01', '2026-03-07'), queryKeys.mealIngredients(5), queryKeys.mealIngredients(6)]],
  ])('%s', async (_, write, expected) => {
    expect(await staleAfter(write)).toEqual(expected);
  });
});
