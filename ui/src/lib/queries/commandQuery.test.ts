import { QueryClient } from '@tanstack/react-query';
import { describe, expect, expectTypeOf, it } from 'vitest';

import { toIsoDate } from '../dates';
import { markStale } from '../invalidation';
import { queryKeys } from '../queryKeys';
import { commandQuery } from './commandQuery';

// Compiled, never run: `tsc` must refuse every line marked @ts-expect-error.
function refusedReads() {
  // @ts-expect-error a write has no data set to be cached under
  void commandQuery('delete_bed', { id: 3 });
  // @ts-expect-error a command name that the core does not have
  void commandQuery('list_bed');
  // @ts-expect-error a misspelt argument key
  void commandQuery('list_plantings_by_year', { yaer: 2026 });
  // @ts-expect-error a text for an integer
  void commandQuery('list_plantings_by_year', { year: '2026' });
  // @ts-expect-error a stale key with a parameter of another kind than its read's argument
  void queryKeys.plantings('2026');
  // @ts-expect-error a project's materials are keyed by a project, never by none
  void queryKeys.projectMaterials(null);
  // @ts-expect-error the materials of no project are one key without parameters
  void queryKeys.maintenanceMaterials(7);
}

describe('the key a read is cached under', () => {
  it('is checked by the compiler', () => {
    expectTypeOf(refusedReads).toBeFunction();
  });

  it.each([
    ['a read without arguments is its data set alone', commandQuery('list_beds'), ['beds']],
    [
      'the arguments follow in the order the core reads them, not as the page wrote them',
      commandQuery('list_seasonal_tasks', { season: 'fall', year: 2026 }),
      ['seasonal', 2026, 'fall'],
    ],
    [
      'dates are the local calendar days the page sends, late in the evening too',
      commandQuery('list_week_schedule', {
        weekStart: toIsoDate(new Date(2026, 2, 2, 23, 30)),
        weekEnd: toIsoDate(new Date(2026, 2, 8, 23, 59)),
      }),
      ['week-schedule', '2026-03-02', '2026-03-08'],
    ],
    [
      'an optional argument left out is keyed as null, as the core reads it',
      commandQuery('list_financial_transactions', { start: '2026-01-01', end: '2026-12-31' }),
      ['transactions', '2026-01-01', '2026-12-31', null],
    ],
    ['the tasks of every status are keyed "all"', commandQuery('list_maintenance_tasks', { status: null }), ['maintenance-tasks', 'all']],
    ['the tasks of one status by that status', commandQuery('list_maintenance_tasks', { status: 'open' }), ['maintenance-tasks', 'open']],
    ["a project's materials", commandQuery('list_maintenance_materials', { projectId: 7 }), ['project-materials', 7]],
    ['the materials of no project, a data set of their own', commandQuery('list_maintenance_materials', { projectId: null }), ['maintenance-materials']],
    ['a search by its text alone', commandQuery('global_search', { query: 'ab ', perKindLimit: 5 }), ['global-search', 'ab ']],
  ])('%s', (_, query, key) => {
    expect(query.queryKey).toEqual(key);
  });

  it.each([
    [queryKeys.plantings(2026), commandQuery('list_plantings_by_year', { year: 2026 })],
    [queryKeys.attachments('journal_entry', 4), commandQuery('list_attachments', { entityType: 'journal_entry', entityId: 4 })],
    [queryKeys.maintenanceTasks(null), commandQuery('list_maintenance_tasks', { status: null })],
    [queryKeys.projectMaterials(7), commandQuery('list_maintenance_materials', { projectId: 7 })],
    [queryKeys.maintenanceMaterials(), commandQuery('list_maintenance_materials', { projectId: null })],
    [queryKeys.globalSearch('ab'), commandQuery('global_search', { query: 'ab' })],
  ])('%j is the key its read is cached under', (key, query) => {
    expect(key).toEqual(query.queryKey);
  });

  it('is marked stale by a write that names its data set alone, both data sets of the materials too', async () => {
    const client = new QueryClient();
    const reads = [
      commandQuery('list_maintenance_materials', { projectId: 7 }),
      commandQuery('list_maintenance_materials', { projectId: null }),
      commandQuery('list_maintenance_tasks', { status: null }),
      commandQuery('list_maintenance_tasks', { status: 'open' }),
      commandQuery('list_beds'),
    ];
    for (const { queryKey } of reads) client.setQueryData(queryKey, []);
    await markStale(client, 'delete_maintenance_project');
    expect(reads.map(({ queryKey }) => client.getQueryState(queryKey)?.isInvalidated)).toEqual([true, true, true, true, false]);
  });
});
