import { queryOptions } from '@tanstack/react-query';

import { globalSearch } from '../commands/search';
import { queryKeys } from '../queryKeys';

/** At least this many characters after trimming before the core is asked. */
export const searchMinLength = 2;

/** Cached under the text as typed, so "ab " and "ab" are asked apart. */
export const globalSearchQuery = (text: string) =>
  queryOptions({
    queryKey: queryKeys.globalSearch(text),
    queryFn: () => globalSearch(text, 5),
    enabled: text.trim().length >= searchMinLength,
    staleTime: 5_000,
  });
