import { queryOptions } from '@tanstack/react-query';

import { listSeedInventory } from '../commands/seed';
import { queryKeys } from '../queryKeys';

export const seedsQuery = queryOptions({ queryKey: queryKeys.seeds(), queryFn: listSeedInventory });
