import { commandQuery } from './commandQuery';

export const seedsQuery = commandQuery('list_seed_inventory');
