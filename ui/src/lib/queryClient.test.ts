import { afterEach, describe, expect, it, vi } from 'vitest';

import { queryClient } from './queryClient';

afterEach(() => {
  queryClient.clear();
  vi.useRealTimers();
});

describe('queryClient', () => {
  it.each([
    ['fails once', 1, { status: 'success', calls: 2 }],
    ['fails twice', 2, { status: 'error', calls: 2 }],
  ])('a read that %s is retried once, a second later', async (_, failures, outcome) => {
    vi.useFakeTimers();
    let calls = 0;
    const read = queryClient.fetchQuery({
      queryKey: ['beds'],
      queryFn: async () => {
        calls += 1;
        if (calls <= failures) throw 'database error: busy';
        return 'beds';
      },
    }).then(() => 'success', () => 'error');
    await vi.advanceTimersByTimeAsync(999);
    expect(calls).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    expect({ status: await read, calls }).toEqual(outcome);
  });

  it('serves a result for 30 seconds without calling again', async () => {
    vi.useFakeTimers();
    let calls = 0;
    const read = () => queryClient.fetchQuery({ queryKey: ['crops'], queryFn: async () => ++calls });
    await read();
    await vi.advanceTimersByTimeAsync(29_999);
    await read();
    expect(calls).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    await read();
    expect(calls).toBe(2);
  });

  it('does not retry a failed write', async () => {
    let calls = 0;
    const write = queryClient.getMutationCache().build(queryClient, {
      mutationFn: async () => {
        calls += 1;
        throw 'database error: busy';
      },
    });
    await expect(write.execute(undefined)).rejects.toBe('database error: busy');
    expect(calls).toBe(1);
  });
});
