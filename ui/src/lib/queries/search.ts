import { commandQuery } from './commandQuery';

/** At least this many characters after trimming before the core is asked. */
export const searchMinLength = 2;

/** Cached under the text as typed, so "ab " and "ab" are asked apart. */
export const globalSearchQuery = (text: string) => ({
  ...commandQuery('global_search', { query: text, perKindLimit: 5 }),
  enabled: text.trim().length >= searchMinLength,
  staleTime: 5_000,
});
