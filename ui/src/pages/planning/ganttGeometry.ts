// The succession chart's layout as numbers: one row per planting, bars placed by ISO week on a
// 52-week axis, rows grouped by bed or by crop. The chart component only draws what this gives.
import { monthAbbreviations } from '../../lib/calendar';
import type { Planting } from '../../lib/shapes';
import { isoWeekOf } from './isoWeeks';

export const weeksOnAxis = 52;
export const weekWidth = 18;
export const rowHeight = 28;
export const labelWidth = 180;
export const headerHeight = 24;
export const rightMargin = 20;
export const chartWidth = labelWidth + weeksOnAxis * weekWidth + rightMargin;
/** The chart's height for `lines` lines (plantings and group names), with one spare line. */
export const chartHeight = (lines: number) => (lines + 1) * rowHeight + headerHeight;

const monthCaptionWeeks = [1, 5, 9, 14, 18, 23, 27, 32, 36, 40, 45, 49];
export const monthCaptions = monthAbbreviations.map((label, i) => ({
  label,
  x: labelWidth + (monthCaptionWeeks[i] - 1) * weekWidth + 2,
}));

/** The axis's week lines, every fourth one stronger. */
export const gridLines = Array.from({ length: weeksOnAxis }, (_, c) => ({
  x: labelWidth + c * weekWidth,
  major: c % 4 === 0,
}));

export type Grouping = 'bed' | 'crop';

export interface Segment {
  kind: 'sowing' | 'growing' | 'harvest';
  start: number;
  end: number;
}

/** Sowing, growing and harvest spans in weeks; a span needs both of its ends, save growing's default of 8 weeks. */
export function barSegments(planting: Planting): Segment[] {
  const seed = isoWeekOf(planting.seed_start_date);
  const plant = isoWeekOf(planting.transplant_date ?? planting.planting_date);
  const harvestStart = isoWeekOf(planting.expected_harvest_start);
  const harvestEnd = isoWeekOf(planting.expected_harvest_end);
  const segments: Segment[] = [];
  if (seed !== null && plant !== null) segments.push({ kind: 'sowing', start: seed, end: plant });
  if (plant !== null) segments.push({ kind: 'growing', start: plant, end: harvestStart ?? plant + 8 });
  if (harvestStart !== null && harvestEnd !== null) segments.push({ kind: 'harvest', start: harvestStart, end: harvestEnd });
  return segments;
}

/** A lone segment stands out; in a series each later segment is stronger. */
export const segmentOpacity = (index: number, count: number) => (count === 1 ? 0.9 : 0.45 + (index / count) * 0.55);

/** A segment's box; one that ends left of its start (a harvest into the next year) keeps 2 pixels. */
export function segmentBox(segment: Segment, offset: number) {
  return {
    x: labelWidth + (segment.start - 1 + offset) * weekWidth + 0.5,
    width: Math.max(2, (segment.end - segment.start) * weekWidth - 1),
  };
}

/** The dashed frame around a row's bars, from its earliest start to its latest end. */
export function outlineBox(segments: readonly Segment[], offset: number) {
  const start = Math.min(...segments.map((s) => s.start));
  const end = Math.max(...segments.map((s) => s.end));
  return { x: labelWidth + (start - 1 + offset) * weekWidth, width: (end - start) * weekWidth };
}

export const rowTop = (row: number) => headerHeight + row * rowHeight;
export const barTop = (row: number) => rowTop(row) + 4;

const groupKey = (planting: Planting, grouping: Grouping) =>
  grouping === 'bed' ? (planting.bed_name ?? '— no bed —') : planting.crop_name;

/** A row's caption names what the group does not: the crop in a bed's group, the bed in a crop's. */
export function rowLabel(planting: Planting, grouping: Grouping): string {
  if (grouping === 'bed') {
    return planting.crop_variety === '' ? planting.crop_name : `${planting.crop_name} · ${planting.crop_variety}`;
  }
  return planting.bed_name ?? '—';
}

/** A bar's name for a screen reader: the crop, its bed and its planned dates. */
export function ganttBarLabel(planting: Planting): string {
  const crop = planting.crop_variety === '' ? planting.crop_name : `${planting.crop_name} · ${planting.crop_variety}`;
  const dates = [
    planting.seed_start_date ? `seed start ${planting.seed_start_date}` : null,
    (planting.transplant_date ?? planting.planting_date) ? `planting ${planting.transplant_date ?? planting.planting_date}` : null,
    planting.expected_harvest_start ? `harvest from ${planting.expected_harvest_start}` : null,
    planting.expected_harvest_end ? `to ${planting.expected_harvest_end}` : null,
  ].filter((part) => part !== null);
  return [`${crop} in ${planting.bed_name ?? 'no bed'}`, ...dates].join(', ');
}

export interface GanttGroup {
  key: string;
  /** The line of the group's name, above its first planting's. */
  captionRow: number;
  firstRow: number;
  rows: number;
}

export interface GanttRow {
  planting: Planting;
  row: number;
  segments: Segment[];
}

/**
 * Groups sorted by key; within a group the plantings keep the order they came in. Each group's
 * name has a line of its own: beside the first row's caption, a long name ran into it.
 */
export function ganttLayout(plantings: readonly Planting[], grouping: Grouping) {
  const byKey = new Map<string, Planting[]>();
  for (const p of plantings) {
    const key = groupKey(p, grouping);
    const members = byKey.get(key);
    if (members) members.push(p);
    else byKey.set(key, [p]);
  }
  const keys = [...byKey.keys()].sort((a, b) => a.localeCompare(b));
  const groups: GanttGroup[] = [];
  const rows: GanttRow[] = [];
  let line = 0;
  for (const key of keys) {
    const members = byKey.get(key) ?? [];
    groups.push({ key, captionRow: line, firstRow: line + 1, rows: members.length });
    line += 1;
    for (const planting of members) rows.push({ planting, row: line++, segments: barSegments(planting) });
  }
  return { groups, rows, lines: line };
}

/** Whole weeks of a horizontal drag, halves upward: 9 pixels right is a week, 9 left is none. */
export const dragWeeks = (dx: number) => Math.round(dx / weekWidth) || 0;
