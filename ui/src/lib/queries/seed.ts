import { queryKeys } from '../queryKeys';
import { commandQuery } from './commandQuery';

export const seedsQuery = commandQuery(queryKeys.seeds(), 'list_seed_inventory');
