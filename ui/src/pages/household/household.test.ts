import { describe, expect, it } from 'vitest';

import type { FreezerItem, PantryItem } from '../../lib/shapes';
import { freezerMeter, weightBySource } from './freezerMeter';
import { isAging, pantryItemsPassingFilters } from './pantryFilter';
import { labelOf, pantryCategoryLabels } from './vocabulary';

describe('the freezer meter', () => {
  it.each([
    ['a third full', 100, 300, '33', '33.3%', 'primary'],
    ['just under the first mark', 209, 300, '70', '69.7%', 'primary'],
    ['exactly at the first mark', 210, 300, '70', '70.0%', 'yellow'],
    ['just under the second mark', 269, 300, '90', '89.7%', 'yellow'],
    ['exactly at the second mark', 270, 300, '90', '90.0%', 'destructive'],
    ['over capacity stops at full', 450, 300, '100', '100.0%', 'destructive'],
    ['a capacity of 0 is an empty bar', 12, 0, '0', '0.0%', 'primary'],
    ['nothing stored', 0, 300, '0', '0.0%', 'primary'],
  ] as const)('%s', (_name, total, capacity, percentText, width, tone) => {
    expect(freezerMeter(total, capacity)).toMatchObject({ percentText, width, tone });
  });
});

describe('the weight per source', () => {
  const item = (source: string, weight_lbs: number) => ({ source, weight_lbs }) as FreezerItem;
  it('sums each source and puts the heaviest first', () => {
    expect(weightBySource([item('farmer', 5), item('hunter', 3), item('farmer', 4)])).toEqual([
      { source: 'farmer', lbs: 9 },
      { source: 'hunter', lbs: 3 },
    ]);
  });
  it('keeps sources of equal weight in the order they first appear', () => {
    expect(weightBySource([item('store', 2), item('wild', 1), item('hunter', 2), item('wild', 1)]).map((s) => s.source)).toEqual([
      'store',
      'wild',
      'hunter',
    ]);
  });
});

describe('the pantry filters', () => {
  const item = (name: string, fields: Partial<PantryItem> = {}) =>
    ({ name, category: 'canned', location: '', notes: '', age_days: null, ...fields }) as PantryItem;
  const items = [
    item('Beans', { location: 'root cellar' }),
    item('Flour', { category: 'dry', notes: 'Bought in bulk' }),
    item('Peaches', { category: 'preserve', location: 'pantry' }),
  ];
  it.each([
    ['capitals with blanks around them match a lower-case location', 'all', '  CELLAR ', ['Beans']],
    ['the notes are searched', 'all', 'bulk', ['Flour']],
    ['the chip keeps its category', 'preserve', '', ['Peaches']],
    ['a category no item has keeps none', 'spice', '', []],
    ['chip and text both hold', 'dry', 'pantry', []],
    ['blanks alone filter nothing', 'all', '   ', ['Beans', 'Flour', 'Peaches']],
  ])('%s', (_name, chip, text, names) => {
    expect(pantryItemsPassingFilters(items, chip, text).map((i) => i.name)).toEqual(names);
  });
  it.each([
    [365, true],
    [364, false],
    [null, false],
  ])('an item %s days old is aging: %s', (age_days, aging) => {
    expect(isAging(item('Jam', { age_days }))).toBe(aging);
  });
  it('names a category without a label as stored', () => {
    expect(labelOf(pantryCategoryLabels, 'preserve')).toBe('Preserves');
    expect(labelOf(pantryCategoryLabels, 'frozen')).toBe('frozen');
    expect(labelOf(pantryCategoryLabels, 'toString')).toBe('toString');
  });
});
