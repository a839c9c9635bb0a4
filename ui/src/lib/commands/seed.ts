import { invokeCommand } from '../invoke';
import type { SeedPacketUpsert } from '../shapes';

export const listSeedInventory = () => invokeCommand('list_seed_inventory');
export const upsertSeedPacket = (payload: SeedPacketUpsert) => invokeCommand('upsert_seed_packet', { payload });
export const deleteSeedPacket = (id: number) => invokeCommand('delete_seed_packet', { id });
