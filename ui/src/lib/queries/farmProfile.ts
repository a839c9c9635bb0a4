import { queryOptions } from '@tanstack/react-query';

import { getFarmProfile } from '../commands/farmProfile';
import { queryKeys } from '../queryKeys';

// The shell reads the profile on every page; it changes only through its own update, which puts
// the reply straight into the cache.
export const farmProfileQuery = queryOptions({ queryKey: queryKeys.farmProfile(), queryFn: getFarmProfile, staleTime: 60_000 });
