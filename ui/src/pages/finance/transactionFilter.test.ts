import { describe, expect, it } from 'vitest';

import type { FinancialTransaction } from '../../lib/shapes';
import { monthSums, monthWindow, transactionsMatching } from './transactionFilter';

const tx = (description: string, fields: Partial<FinancialTransaction> = {}) =>
  ({ description, amount: 1, direction: 'out', payment_method: 'cash', notes: '', category: 'food', ...fields }) as FinancialTransaction;

describe('the transactions of a month', () => {
  it.each([
    ['a leap February', new Date(2024, 1, 14), { start: '2024-02-01', end: '2024-02-29' }],
    ['December', new Date(2024, 11, 31, 23, 30), { start: '2024-12-01', end: '2024-12-31' }],
  ])('asks for the first to the last local day of %s', (_name, day, window) => {
    expect(monthWindow(day)).toEqual(window);
  });

  it('sums the two directions apart and counts no other direction text', () => {
    expect(monthSums([tx('a', { amount: 2.5 }), tx('b', { amount: 12.5, direction: 'in' }), tx('c', { direction: 'IN' })])).toEqual({ out: 2.5, in: 12.5 });
  });

  const loaded = [tx('Feed'), tx('Fuel', { notes: 'hay bales too' }), tx('', { payment_method: 'transfer', category: 'hay', amount: 7 })];
  it.each([
    ['blanks and capitals around the text', '  Hay ', ['Fuel']],
    ['the payment method', 'TRANS', ['']],
    ['text only in the category or the amount finds nothing', '7', []],
    ['an empty text shows everything', '   ', ['Feed', 'Fuel', '']],
  ])('filters by %s', (_name, text, shown) => {
    expect(transactionsMatching(loaded, text).map((t) => t.description)).toEqual(shown);
  });
});
