import { queryOptions } from '@tanstack/react-query';

import { invokeCommand } from '../invoke';
import { queryKeys } from '../queryKeys';

// The shell reads the profile on every page; it changes only through its own update, which puts
// the reply straight into the cache.
export const farmProfileQuery = queryOptions({
  queryKey: queryKeys.farmProfile(),
  queryFn: () => invokeCommand('get_farm_profile'),
  staleTime: 60_000,
});
