import { describe, expect, it } from 'vitest';

import type { Crop, MonthlyHarvestCell, SeedPacket } from '../../lib/shapes';
import { cropRows, cropTotals, dispositionColor, monthCell, monthlySeries } from './harvestRollup';
import { cropsPassingFilter } from './plannerChoices';
import { packetsPassingFilter } from './seedFilter';

const crop = (name: string, variety = '') => ({ name, variety }) as Crop;
const cell = (crop_name: string, crop_variety: string, month: number, quantity: number, unit = 'lbs'): MonthlyHarvestCell => ({
  crop_name,
  crop_variety,
  month,
  quantity,
  unit,
});

describe('the crop palette filter', () => {
  const crops = [crop('Garlic', 'Music'), crop('Bean', 'Bush Blue Lake'), crop('Kale')];
  it.each([
    ['only spaces lets every crop pass', '   ', ['Garlic', 'Bean', 'Kale']],
    ['letters of another case match', 'MUS', ['Garlic']],
    ['a trailing space is matched as typed', 'bush ', ['Bean']],
    ['a word followed by a space that no name holds', 'kale ', []],
  ])('%s', (_name, filter, names) => {
    expect(cropsPassingFilter(crops, filter).map((c) => c.name)).toEqual(names);
  });
});

describe('the seed filter', () => {
  const packets = [
    { crop_name: 'Garlic', crop_variety: 'Spanish Roja', source: 'saved' },
    { crop_name: 'Pea', crop_variety: '', source: 'Baker Creek' },
  ] as SeedPacket[];
  it.each([
    ['is trimmed and ignores case', '  ROJA ', ['Garlic']],
    ['matches the source', 'creek', ['Pea']],
    ['of spaces only shows every packet', '  ', ['Garlic', 'Pea']],
    ['that matches nothing shows nothing', 'kale', []],
  ])('%s', (_name, filter, names) => {
    expect(packetsPassingFilter(packets, filter).map((p) => p.crop_name)).toEqual(names);
  });
});

describe('the harvest roll-up on the page', () => {
  it('sorts a label continued by a space before the label it continues, and adds units together', () => {
    const rows = cropRows([cell('Bean', '', 6, 2), cell('Bean', 'Bush', 6, 1), cell('Bean', 'Bush', 6, 3, 'bunches'), cell('Apple', '', 9, 0.04)]);
    expect(rows.map((r) => r.label)).toEqual(['Apple', 'Bean — Bush', 'Bean']);
    expect(rows[1].amounts[5]).toBe(4);
  });

  it.each([
    [0.04, '0.0'],
    [0, '·'],
    [-1, '·'],
    [12.25, '12.3'],
  ])('shows a month amount of %d as %s', (amount, text) => {
    expect(monthCell(amount)).toBe(text);
  });

  it('orders crop totals largest first, equal totals as they first occur', () => {
    const totals = cropTotals([cell('Pea', '', 5, 3), cell('Kale', '', 5, 5), cell('Bean', '', 6, 3), cell('Pea', '', 6, 2)]);
    expect(totals).toEqual([
      { label: 'Pea', total: 5 },
      { label: 'Kale', total: 5 },
      { label: 'Bean', total: 3 },
    ]);
  });

  it('fills months without harvests with 0', () => {
    const series = monthlySeries({ year: 2025, cells: [], totals_by_disposition: [], totals_by_month: [[3, 7.5]] });
    expect(series.map((m) => m.total)).toEqual([0, 0, 7.5, 0, 0, 0, 0, 0, 0, 0, 0, 0]);
    expect(series[0].month).toBe('Jan');
  });

  it.each([
    ['fresh', '#16a34a'],
    ['Fresh', '#64748b'],
    ['toString', '#64748b'],
  ])('colours the disposition %s', (disposition, color) => {
    expect(dispositionColor(disposition)).toBe(color);
  });
});
