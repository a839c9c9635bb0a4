import { describe, expect, it } from 'vitest';

import { groupModuleLine, roadmap } from './roadmap';

describe('groupModuleLine', () => {
  it.each([
    ['Home', 'Dashboard'],
    ['Finance & Equipment', 'Financial Overview · Transactions · Financial Goals · Tractor Log · Barter Log'],
    ['Household', 'Pantry · Meat Freezer · Meal Plan · Monthly Harvest'],
    ['No such group', ''],
  ])('lists the modules of %s', (group, line) => {
    expect(groupModuleLine(group)).toBe(line);
  });

  it('gives every roadmap row a group of the sidebar', () => {
    expect(roadmap.map((row) => groupModuleLine(row.group)).filter((line) => line === '')).toEqual([]);
  });
});
