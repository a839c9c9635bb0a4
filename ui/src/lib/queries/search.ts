import { queryOptions } from '@tanstack/react-query';

import { invokeCommand } from '../invoke';
import { queryKeys } from '../queryKeys';

/** At least this many characters after trimming before the core is asked. */
export const searchMinLength = 2;

/** Cached under the text as typed, so "ab " and "ab" are asked apart. */
export const globalSearchQuery = (text: string) =>
  queryOptions({
    queryKey: queryKeys.globalSearch(text),
    queryFn: () => invokeCommand('global_search', { query: text, perKindLimit: 5 }),
    enabled: text.trim().length >= searchMinLength,
    staleTime: 5_000,
  });
