import { monthAbbreviations } from '../../lib/calendar';
import type { YearAtAGlanceRow } from '../../lib/shapes';

export const heatMapMonthLabels = monthAbbreviations;

const groupCaptions: Record<string, string> = { crop: 'Crops', garlic: 'Garlic', goal: 'Goals', season: 'Seasonal' };
const groupOrder = ['crop', 'garlic', 'goal', 'season'];

export interface HeatMapGroup {
  kind: string;
  caption: string;
  rows: YearAtAGlanceRow[];
  /** The kind's largest month value, at least 0: each kind is scaled on its own. */
  maximum: number;
}

/** Rows by kind, the known kinds first in their order, others after them as they first appear. */
export function heatMapGroups(rows: readonly YearAtAGlanceRow[]): HeatMapGroup[] {
  const byKind = new Map<string, YearAtAGlanceRow[]>();
  for (const row of rows) {
    const members = byKind.get(row.kind);
    if (members) members.push(row);
    else byKind.set(row.kind, [row]);
  }
  const rank = (kind: string) => (groupOrder.includes(kind) ? groupOrder.indexOf(kind) : groupOrder.length);
  return [...byKind.entries()]
    .sort(([a], [b]) => rank(a) - rank(b))
    .map(([kind, members]) => ({
      kind,
      caption: groupCaptions[kind] ?? kind,
      rows: members,
      maximum: Math.max(0, ...members.flatMap((r) => r.months)),
    }));
}

/** Blank at 0; any positive value shows at least 0.15, the kind's largest at 1. */
export function heatOpacity(value: number, maximum: number): number {
  if (value <= 0 || maximum <= 0) return 0;
  return 0.15 + 0.85 * Math.min(1, value / maximum);
}
