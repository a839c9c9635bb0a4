import { describe, expect, it } from 'vitest';

import type { MaintenanceMaterial, MaintenanceTask } from '../../lib/shapes';
import { dueCounts, dueOf } from './dueStatus';
import { materialsPassingFilters } from './materialFilter';
import { taskCounts, tasksPassingFilters } from './taskFilter';
import { categoryLabel, dollars, materialTypeLabel } from './vocabulary';

const task = (title: string, fields: Partial<MaintenanceTask> = {}) =>
  ({ title, category: 'plumbing', priority: 'med', status: 'open', location: '', description: '', ...fields }) as MaintenanceTask;

describe('the task filters and counts', () => {
  const tasks = [
    task('Vent', { location: 'attic', priority: 'high' }),
    task('Paint trim', { category: 'painting', status: 'in-progress', description: 'Two coats' }),
    task('Old leak', { priority: 'high', status: 'done' }),
  ];
  it.each([
    ['capitals with blanks around them match a lower-case location', 'all', '  ATTIC ', ['Vent']],
    ['the description is searched', 'all', 'coats', ['Paint trim']],
    ['the category chip keeps its category', 'painting', '', ['Paint trim']],
    ['a category no task has keeps none', 'electrical', '', []],
    ['blanks alone filter nothing', 'all', '   ', ['Vent', 'Paint trim', 'Old leak']],
  ])('%s', (_name, category, text, titles) => {
    expect(tasksPassingFilters(tasks, category, text).map((t) => t.title)).toEqual(titles);
  });
  it('counts a done high-priority task under none of the cards', () => {
    expect(taskCounts(tasks)).toEqual({ open: 1, inProgress: 1, highPriority: 1 });
  });
});

describe('how soon a job is due', () => {
  it.each([
    [null, 'none'],
    [-5, 'overdue'],
    [-1, 'overdue'],
    [0, 'soon'],
    [30, 'soon'],
    [31, 'later'],
  ] as const)('%s days is %s', (days, due) => {
    expect(dueOf(days)).toBe(due);
  });
  it('counts the jobs due within 30 days and the overdue ones', () => {
    const jobs = [-5, 0, 30, 31, null].map((days_until_due) => ({ days_until_due }));
    expect(dueCounts(jobs)).toEqual({ soon: 2, overdue: 1 });
  });
});

describe('the material filters', () => {
  const material = (name: string, fields: Partial<MaintenanceMaterial> = {}) =>
    ({ name, type: 'paint', brand: '', sku: '', color_or_spec: '', location_used: '', vendor: '', notes: '', ...fields }) as MaintenanceMaterial;
  const materials = [
    material('Trim paint', { brand: 'Behr', color_or_spec: 'Stonefield Gray', notes: 'screws' }),
    material('Furnace filter', { type: 'filter', sku: 'FX-16', location_used: 'Basement' }),
    material('Mystery', { type: 'adhesive', vendor: 'Hardware Hank' }),
  ];
  it.each([
    ['the brand, whatever its case', 'all', 'BEHR', ['Trim paint']],
    ['the SKU with blanks around it', 'all', ' fx-16 ', ['Furnace filter']],
    ['the location', 'all', 'basement', ['Furnace filter']],
    ['the vendor', 'all', 'hank', ['Mystery']],
    ['notes are not searched', 'all', 'screws', []],
    ['a type keeps its materials', 'filter', '', ['Furnace filter']],
    ['a stored type outside the list shows under "All" only', 'other', '', []],
  ])('%s', (_name, type, search, names) => {
    expect(materialsPassingFilters(materials, type, search).map((m) => m.name)).toEqual(names);
  });
});

describe('labels', () => {
  it('shows a stored value that has no label as it is stored', () => {
    expect([categoryLabel('roofing'), categoryLabel('hvac'), materialTypeLabel('adhesive')]).toEqual([
      'roofing',
      'HVAC & Heating',
      'adhesive',
    ]);
  });
  it('writes money with exactly two decimals', () => {
    expect(dollars(12.5)).toBe('$12.50');
  });
});
