import { QueryClient, QueryClientProvider, useQuery } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it } from 'vitest';

import { installChannel, removeChannel } from '../test-channel';
import { queryKeys } from './queryKeys';
import { usePageWrite, usePageWriteRunning } from './usePageWrite';

function clientWith(...cached: (readonly unknown[])[]) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  for (const key of cached) client.setQueryData(key, 'data');
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  const stale = () => cached.filter((key) => client.getQueryState(key)?.isInvalidated);
  return { client, wrapper, stale };
}

afterEach(removeChannel);

describe('a page write', () => {
  it('sends its command with the arguments made from what the page passed, then marks its keys', async () => {
    const calls = installChannel({ delete_bed: () => ({ value: null }) });
    const { wrapper, stale } = clientWith(queryKeys.beds(), queryKeys.seeds());
    const { result } = renderHook(() => usePageWrite('delete_bed', (bed: { id: number; name: string }) => ({ id: bed.id })), {
      wrapper,
    });
    await act(() => result.current.mutateAsync({ id: 4, name: 'North' }));
    expect(calls).toEqual([{ name: 'delete_bed', args: { id: 4 } }]);
    expect(stale()).toEqual([queryKeys.beds()]);
  });

  it('marks the keys of its command, after telling the page', async () => {
    const { wrapper, stale } = clientWith(queryKeys.plantings(2025), queryKeys.plantings(2026), queryKeys.beds());
    const told: unknown[][] = [];
    const { result } = renderHook(
      () =>
        usePageWriteRunning('upsert_planting', async (cropId: number) => ({ cropId, year: 2026 }), {
          keysFor: (planting) => ({ year: planting.year }),
          onStored: (planting, cropId) => told.push([planting, cropId, stale()]),
        }),
      { wrapper },
    );
    await act(() => result.current.mutateAsync(7));
    expect(told).toEqual([[{ cropId: 7, year: 2026 }, 7, []]]);
    expect(stale()).toEqual([queryKeys.plantings(2025), queryKeys.plantings(2026)]);
  });

  it('marks nothing and tells nothing when the core refuses it', async () => {
    const { wrapper, stale } = clientWith(queryKeys.beds(), queryKeys.plantings(2026));
    let told = false;
    const { result } = renderHook(
      () =>
        usePageWriteRunning('delete_bed', () => Promise.reject('database error: FOREIGN KEY constraint failed'), {
          onStored: () => {
            told = true;
          },
        }),
      { wrapper },
    );
    await act(() => result.current.mutateAsync().catch(() => undefined));
    await waitFor(() => expect(result.current.error).toBe('database error: FOREIGN KEY constraint failed'));
    expect({ told, stale: stale() }).toEqual({ told: false, stale: [] });
  });

  it.each([
    ['is done when the core has answered', false, 'first'],
    ['stays pending until the shown list has reloaded, when asked to', true, 'second'],
  ])('%s', async (_, untilReloaded, seenWhenDone) => {
    const owner = queryKeys.attachments('journal_entry', 3);
    const { client, wrapper } = clientWith();
    let reads = 0;
    let finishRead: (() => void) | undefined;
    const { result } = renderHook(
      () => {
        // Mounted, so that marking it stale reads it again at once.
        const list = useQuery({
          queryKey: owner,
          queryFn: () =>
            new Promise<string>((resolve) => {
              reads += 1;
              const answer = reads === 1 ? 'first' : 'second';
              finishRead = () => resolve(answer);
              if (reads === 1) finishRead();
            }),
        });
        const upload = usePageWriteRunning('upload_attachment', async () => 3, {
          keysFor: (entityId) => ({ entityType: 'journal_entry', entityId }),
          untilReloaded,
        });
        return { list, upload };
      },
      { wrapper },
    );
    await waitFor(() => expect(result.current.list.data).toBe('first'));
    let listWhenDone: string | undefined;
    const done = result.current.upload.mutateAsync().then(() => {
      listWhenDone = client.getQueryData(owner);
    });
    await waitFor(() => expect(reads).toBe(2));
    if (!untilReloaded) await act(() => done);
    act(() => finishRead!());
    await act(() => done);
    expect(listWhenDone).toBe(seenWhenDone);
  });
});
