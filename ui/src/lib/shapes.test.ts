import { describe, expect, it } from 'vitest';

import { AppInfo, FarmProfile, FarmProfileUpdate, GarlicRecord, numberMap, twelveMonths, YearAtAGlance } from './shapes';

const appInfo = { app_version: '0.1.0', schema_version: 7, db_path: '/d/fennmoor.db', attachments_dir: '/d/attachments', db_size_bytes: 0 };
const profile = { farm_name: 'Hill Farm', description: '', location: '', owner_name: '' };

describe('reply shapes', () => {
  it.each([
    ['AppInfo with a size of 0', AppInfo, appInfo, true],
    ['AppInfo with a fractional size', AppInfo, { ...appInfo, db_size_bytes: 1.5 }, false],
    ['AppInfo with a negative size', AppInfo, { ...appInfo, db_size_bytes: -4 }, false],
    ['AppInfo with a negative schema version', AppInfo, { ...appInfo, schema_version: -1 }, true],
    ['FarmProfile with four texts', FarmProfile, profile, true],
    ['FarmProfile without its owner', FarmProfile, { ...profile, owner_name: undefined }, false],
    ['FarmProfile with a null location', FarmProfile, { ...profile, location: null }, false],
  ])('%s passes: %s', (_, shape, value, passes) => {
    expect(shape.safeParse(value).success).toBe(passes);
  });

  it.each([
    ['all numbers', { A: 3, B: 1.5 }, { A: 3, B: 1.5 }],
    ['nothing', {}, {}],
    ['a text value', { A: 3, B: 'many' }, {}],
    ['a null value', { A: null }, {}],
  ])('a grade map of %s passes as %j', (_, value, result) => {
    expect(numberMap.parse(value)).toEqual(result);
  });

  it.each([
    ['null', null],
    ['a list', [1, 2]],
    ['a number', 3],
    ['a text', '{}'],
  ])('a grade map that is %s fails', (_, value) => {
    expect(numberMap.safeParse(value).success).toBe(false);
  });

  it.each([
    [11, false],
    [12, true],
    [13, false],
  ])('a row of %i month values passes: %s', (count, passes) => {
    expect(twelveMonths.safeParse(Array(count).fill(0)).success).toBe(passes);
  });
});

describe('the garlic record', () => {
  const record = {
    id: 1, year: 2025, variety: 'Music', cloves_planted: 40, planting_date: '2024-10-20', bed_id: null, bed_name: null,
    harvest_date: null, harvest_weight_lbs: 0, cured_weight_lbs: 0, replant_cloves: 0, size_grade_distribution: {},
    notes: '', created_at: '2025-01-01T00:00:00.000Z', updated_at: '2025-01-01T00:00:00.000Z',
  };

  it.each([
    ['empty', {}, { success: true, map: {} }],
    ['of numbers', { large: 12, medium: 20 }, { success: true, map: { large: 12, medium: 20 } }],
    ['with a text value', { large: 'many' }, { success: true, map: {} }],
    ['null', null, { success: false }],
    ['a list', [12, 20], { success: false }],
    ['missing', undefined, { success: false }],
  ])('with a grade map %s gives %j', (_, map, outcome) => {
    const checked = GarlicRecord.safeParse({ ...record, size_grade_distribution: map });
    expect(checked.success ? { success: true, map: checked.data.size_grade_distribution } : { success: false }).toEqual(outcome);
  });
});

describe('the year at a glance', () => {
  const row = (months: number[]) => ({ label: 'Kale', kind: 'crop', color: '#16a34a', months });

  it.each([
    ['no rows', [], true],
    ['a row of twelve months', [row(Array(12).fill(0))], true],
    ['a row of eleven months', [row(Array(12).fill(0)), row(Array(11).fill(0))], false],
  ])('with %s passes: %s', (_, rows, passes) => {
    expect(YearAtAGlance.safeParse({ year: 2026, rows }).success).toBe(passes);
  });
});

describe('payload shapes', () => {
  it.each([
    [{}, true],
    [{ farm_name: null, location: 'Vale' }, true],
    [[null, null, null, null], false],
    [{ farm_name: 3 }, false],
  ])('a farm profile update %j is well formed: %s', (value, passes) => {
    expect(FarmProfileUpdate.safeParse(value).success).toBe(passes);
  });
});
