import { z } from 'zod';

import { invokeCommand } from '../invoke';
import { nothing, SeedPacket, type SeedPacketUpsert } from '../shapes';

export const listSeedInventory = () => invokeCommand('list_seed_inventory', {}, z.array(SeedPacket));
export const upsertSeedPacket = (payload: SeedPacketUpsert) =>
  invokeCommand('upsert_seed_packet', { payload }, SeedPacket);
export const deleteSeedPacket = (id: number) => invokeCommand('delete_seed_packet', { id }, nothing);
