import { commandQuery } from './commandQuery';

// The shell reads the profile on every page; it changes only through its own update, which puts
// the reply straight into the cache.
export const farmProfileQuery = { ...commandQuery('get_farm_profile'), staleTime: 60_000 };
