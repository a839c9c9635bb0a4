// The page's calls are typed by the catalogue written from the core's command table. The two
// functions below are compiled, never run: `tsc` must refuse every line marked @ts-expect-error
// (and fails on such a mark whose line compiles), and must find each reply typed by its command.
import { describe, expectTypeOf, it } from 'vitest';

import type { StaleTable } from './invalidation';
import { invokeCommand } from './invoke';
import type { Bed, GarlicRecord, JournalEntry, Planting } from './shapes';

function refusedCalls() {
  // @ts-expect-error a command name that the core does not have
  void invokeCommand('list_bed');
  // @ts-expect-error a command name in another case
  void invokeCommand('List_beds');
  // @ts-expect-error a missing key
  void invokeCommand('delete_bed', {});
  // @ts-expect-error no argument object where a key is required
  void invokeCommand('delete_bed');
  // @ts-expect-error an extra key
  void invokeCommand('delete_bed', { id: 3, force: true });
  // @ts-expect-error a key on a command that has none
  void invokeCommand('list_beds', { year: 2025 });
  // @ts-expect-error a misspelt key
  void invokeCommand('set_planting_bed', { plantingID: 1, bedId: null });
  // @ts-expect-error a text for an integer
  void invokeCommand('delete_bed', { id: '3' });
  // @ts-expect-error a number for a text
  void invokeCommand('get_journal_entry_by_date', { date: 20250301 });
  // @ts-expect-error a payload without a field that the record requires
  void invokeCommand('upsert_bed', { payload: { name: 'East', length_ft: 8, width_ft: 4, x: 0, y: 0 } });
  return {
    upsert_bed: () => [],
    // @ts-expect-error an invalidation entry for a write that is no command
    upsert_beds: () => [],
  } satisfies StaleTable;
}

async function acceptedCalls() {
  expectTypeOf(await invokeCommand('set_planting_bed', { plantingId: 1 })).toEqualTypeOf<Planting>();
  expectTypeOf(await invokeCommand('delete_bed', { id: 3 })).toEqualTypeOf<undefined>();
  expectTypeOf(await invokeCommand('list_garlic_records')).toEqualTypeOf<GarlicRecord[]>();
  expectTypeOf(await invokeCommand('list_beds')).toEqualTypeOf<Bed[]>();
  expectTypeOf(await invokeCommand('get_journal_entry_by_date', { date: '2025-03-01' })).toEqualTypeOf<JournalEntry | null>();
}

describe('the typed command catalogue', () => {
  it('is checked by the compiler', () => {
    expectTypeOf(refusedCalls).toBeFunction();
    expectTypeOf(acceptedCalls).toBeFunction();
  });
});
