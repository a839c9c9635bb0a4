import type { FreezerItem } from '../../lib/shapes';

export type MeterTone = 'primary' | 'yellow' | 'destructive';

export interface Meter {
  /** The bar's share of the track, 0 to 1; it stops at full while the weight goes on. */
  fill: number;
  tone: MeterTone;
  /** "70" of "70% full". */
  percentText: string;
  /** The bar's CSS width, "69.7%". */
  width: string;
}

/** How full the freezer reads: a capacity of 0 (or none stated yet) shows an empty bar. */
export function freezerMeter(totalLbs: number, capacityLbs: number): Meter {
  const fill = capacityLbs > 0 ? Math.min(1, totalLbs / capacityLbs) : 0;
  const tone: MeterTone = fill < 0.7 ? 'primary' : fill < 0.9 ? 'yellow' : 'destructive';
  return { fill, tone, percentText: (fill * 100).toFixed(0), width: `${(fill * 100).toFixed(1)}%` };
}

/** The weight of each source, heaviest first; sources of equal weight stay in the order they first appear. */
export function weightBySource(items: readonly FreezerItem[]): { source: string; lbs: number }[] {
  const sums = new Map<string, number>();
  for (const item of items) sums.set(item.source, (sums.get(item.source) ?? 0) + item.weight_lbs);
  return [...sums].map(([source, lbs]) => ({ source, lbs })).sort((a, b) => b.lbs - a.lbs);
}
