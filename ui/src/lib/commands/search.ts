import { invokeCommand } from '../invoke';

/** Hits of journal, maintenance, pantry, barter and crops, one kind after another, at most `perKindLimit` each. */
export const globalSearch = (query: string, perKindLimit = 5) => invokeCommand('global_search', { query, perKindLimit });
