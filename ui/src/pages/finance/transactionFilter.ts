import { endOfMonth, startOfMonth } from 'date-fns';

import { toIsoDate } from '../../lib/dates';
import type { FinancialTransaction } from '../../lib/shapes';

/** The first and last local day of the month that holds `day`. */
export function monthWindow(day: Date): { start: string; end: string } {
  return { start: toIsoDate(startOfMonth(day)), end: toIsoDate(endOfMonth(day)) };
}

/** The sums of the loaded list by direction; other direction texts count in neither. */
export function monthSums(transactions: readonly FinancialTransaction[]): { out: number; in: number } {
  let out = 0;
  let inward = 0;
  for (const t of transactions) {
    if (t.direction === 'out') out += t.amount;
    else if (t.direction === 'in') inward += t.amount;
  }
  return { out, in: inward };
}

/** The transactions whose description, payment method or notes hold the trimmed text, ignoring case. */
export function transactionsMatching(transactions: readonly FinancialTransaction[], text: string): readonly FinancialTransaction[] {
  const wanted = text.trim().toLowerCase();
  if (wanted === '') return transactions;
  return transactions.filter((t) =>
    [t.description, t.payment_method, t.notes].some((field) => field.toLowerCase().includes(wanted)),
  );
}
