import { QueryClient } from '@tanstack/react-query';
import { describe, expect, it } from 'vitest';

import { commandTables } from './generated/tables';
import { markStale, staleAfterWrite, updatedFromReply, type Write } from './invalidation';
import { cachedReads, dataSetKeys } from './queryKeys';

// What the page knows of a write whose listed keys depend on it.
const owner = { entityType: 'journal_entry', entityId: 1 };
const contexts: { [W in Write]?: unknown } = {
  upload_attachment: owner,
  delete_attachment: owner,
  upsert_planting: { year: 2026 },
  set_planting_bed: { year: 2026 },
  delete_planting: { year: 2026 },
  apply_succession_template: { year: 2026 },
  upsert_meal: { mealId: 1 },
  add_meal_ingredient: { mealId: 1 },
  delete_meal_ingredient: { mealId: 1 },
};
const writes = Object.keys(staleAfterWrite) as Write[];

// Every cached read under a key with a parameter that no write names, so that only a mark of its
// whole data set reaches it.
async function marksAfter(write: Write) {
  const client = new QueryClient();
  const cached = cachedReads.map((read) => ({ read, keys: dataSetKeys(read).map((key) => [...key, 'other']) }));
  for (const { keys } of cached) for (const key of keys) client.setQueryData(key, 'data');
  await (markStale as (c: QueryClient, w: Write, context?: unknown) => Promise<void>)(client, write, contexts[write]);
  return new Map(cached.map(({ read, keys }) => [read, keys.every((key) => client.getQueryState(key)?.isInvalidated)]));
}

describe('the reads a write marks stale', () => {
  it.each(writes)('%s marks every read of a table it writes', async (write) => {
    const marked = await marksAfter(write);
    const written = new Set<string>(commandTables[write].writes);
    const unmarked = cachedReads.filter(
      (read) =>
        commandTables[read].reads.some((table) => written.has(table)) &&
        !updatedFromReply[write]?.includes(read) &&
        !marked.get(read),
    );
    expect(unmarked).toEqual([]);
  });

  it('leaves the day of a journal save to the reply it stores, and marks the range the calendar shows', async () => {
    const marked = await marksAfter('upsert_journal_entry');
    expect(marked.get('get_journal_entry_by_date')).toBe(false);
    expect(marked.get('list_journal_entries_in_range')).toBe(true);
  });

  it('marks a crop edit on every page that shows the crop', async () => {
    const marked = await marksAfter('upsert_crop');
    const shows = ['list_plantings_by_year', 'list_seed_inventory', 'list_week_schedule'] as const;
    expect(shows.filter((read) => !marked.get(read))).toEqual([]);
  });

  it('marks a bed delete on the garlic table, whose records lose their bed', async () => {
    expect((await marksAfter('delete_bed')).get('list_garlic_records')).toBe(true);
  });
});
