import type { SeedPacket } from '../../lib/shapes';

/** A filter blank after trimming shows every packet; otherwise crop, variety or source must contain it, ignoring case. */
export function packetsPassingFilter(packets: readonly SeedPacket[], filter: string): SeedPacket[] {
  const needle = filter.trim().toLowerCase();
  if (needle === '') return [...packets];
  return packets.filter((p) =>
    [p.crop_name, p.crop_variety, p.source].some((text) => text.toLowerCase().includes(needle)),
  );
}
