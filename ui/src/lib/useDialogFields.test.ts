import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';

import { useDialogFields } from './useDialogFields';

const stored = { name: 'North' };
const reloaded = { name: 'North' };

describe('a dialog’s fields', () => {
  it.each([
    ['keeps what was typed when reopened on the same record', stored, stored, 'typed'],
    ['keeps what was typed for a new record after a new record', null, null, 'typed'],
    ['loads a record reloaded from the core as another record', stored, reloaded, 'North'],
    ['returns to the defaults when given none after a record', stored, null, 'default'],
    ['loads a record after a new one', null, stored, 'North'],
  ])('%s', (_name, first: { name: string } | null, second: { name: string } | null, expected) => {
    const { result, rerender } = renderHook(({ record }) => useDialogFields([record], () => ({ name: record?.name ?? 'default' })), {
      initialProps: { record: first },
    });
    act(() => result.current[1]({ name: 'typed' }));
    rerender({ record: second });
    expect(result.current[0].name).toBe(expected);
  });
});
