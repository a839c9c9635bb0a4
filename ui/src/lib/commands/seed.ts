import { invokeCommand } from '../invoke';

export const listSeedInventory = () => invokeCommand('list_seed_inventory');
