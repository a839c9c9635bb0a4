import type { GarlicRecord } from '../../lib/shapes';

export const garlicGrades = ['XS', 'S', 'M', 'L', 'XL', 'Jumbo'] as const;

export const garlicGradeColors: Record<(typeof garlicGrades)[number], string> = {
  XS: '#cbd5e1',
  S: '#94a3b8',
  M: '#64748b',
  L: '#0f766e',
  XL: '#0d9488',
  Jumbo: '#115e59',
};

const garlicVarietyColors: Record<string, string> = {
  Music: '#7c3aed',
  'German Red': '#dc2626',
  'Chesnok Red': '#be185d',
  'Purple Glazer': '#6366f1',
  'Spanish Roja': '#ea580c',
};

export const garlicVarietyColor = (variety: string) =>
  Object.hasOwn(garlicVarietyColors, variety) ? garlicVarietyColors[variety] : '#16a34a';

const byCodeUnit = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

export interface YearPoint {
  year: number;
  /** Harvest weight by variety, for the varieties recorded that year. */
  lbs: Record<string, number>;
}

/** One point per year with records, ascending, and the distinct varieties in code-unit order. */
export function harvestByYear(records: readonly GarlicRecord[]): { points: YearPoint[]; varieties: string[] } {
  const byYear = new Map<number, Record<string, number>>();
  for (const r of records) {
    const lbs = byYear.get(r.year) ?? {};
    lbs[r.variety] = r.harvest_weight_lbs;
    byYear.set(r.year, lbs);
  }
  const points = [...byYear].map(([year, lbs]) => ({ year, lbs })).sort((a, b) => a.year - b.year);
  const varieties = [...new Set(records.map((r) => r.variety))].sort(byCodeUnit);
  return { points, varieties };
}

export type GradeBar = { label: string } & Record<(typeof garlicGrades)[number], number>;

/** One bar per record, by year and then variety, with every grade's count (0 when absent). */
export function gradeBars(records: readonly GarlicRecord[]): GradeBar[] {
  return [...records]
    .sort((a, b) => a.year - b.year || a.variety.localeCompare(b.variety))
    .map((r) => {
      const bar = { label: `${r.year} ${r.variety}` } as GradeBar;
      for (const grade of garlicGrades) bar[grade] = r.size_grade_distribution[grade] ?? 0;
      return bar;
    });
}
