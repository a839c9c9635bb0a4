// Reading a bank statement saved as CSV, all in the page: lines into fields, fields into dated,
// positive amounts with a direction, ready for the core's bulk insert.
import type { FinancialTransactionUpsert } from '../../lib/shapes';
import { toIsoDate } from '../../lib/dates';

export interface ParsedCsv {
  headers: string[];
  rows: Record<string, string>[];
}

export type DirectionMode = 'auto' | 'out' | 'in';

/** One line's fields. Quoted fields may hold commas and doubled quotes; every field is trimmed. */
export function splitCsvLine(line: string): string[] {
  const fields: string[] = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < line.length; i++) {
    const c = line[i];
    if (quoted) {
      if (c === '"' && line[i + 1] === '"') {
        field += '"';
        i++;
      } else if (c === '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c === '"') {
      quoted = true;
    } else if (c === ',') {
      fields.push(field.trim());
      field = '';
    } else {
      field += c;
    }
  }
  fields.push(field.trim());
  return fields;
}

const unquoteHeader = (header: string) => header.replace(/^"/, '').replace(/"$/, '');

/** The first non-blank line names the columns; every further non-blank line is one row. */
export function parseCsv(text: string): ParsedCsv {
  const lines = text.split(/\r?\n/).filter((line) => line.trim() !== '');
  if (lines.length === 0) return { headers: [], rows: [] };
  const headers = splitCsvLine(lines[0]).map(unquoteHeader);
  const rows = lines.slice(1).map((line) => {
    const fields = splitCsvLine(line);
    // No prototype, so that a column named "constructor" or "__proto__" is a column like any other.
    const row: Record<string, string> = Object.create(null);
    headers.forEach((header, i) => {
      row[header] = fields[i] ?? '';
    });
    return row;
  });
  return { headers, rows };
}

const isoDate = /^\d{4}-\d{2}-\d{2}$/;
const usDate = /^(\d{1,2})\/(\d{1,2})\/(\d{4})$/;

/**
 * A field's date as "YYYY-MM-DD", or null. Any other form the platform can read is taken as the
 * local calendar day it names: "Jan 5, 2025" is the fifth wherever the page runs, where the UTC
 * day of its local midnight would be the fourth east of Greenwich.
 */
export function normaliseCsvDate(text: string): string | null {
  if (text === '') return null;
  if (isoDate.test(text)) return text;
  const us = usDate.exec(text);
  if (us) return `${us[3]}-${us[1].padStart(2, '0')}-${us[2].padStart(2, '0')}`;
  const parsed = new Date(text);
  return Number.isNaN(parsed.getTime()) ? null : toIsoDate(parsed);
}

// The number written in an amount field, with its sign: currency signs, thousands separators and
// blanks dropped, then read as far as it reads. NaN when nothing reads.
function signedAmount(text: string): number {
  return Number.parseFloat(text.replace(/[$,\s]/g, ''));
}

/**
 * A field's amount, never negative; 0 when it holds no number. A number too large to be finite
 * ("1e999") counts as none too: the core cannot store it, and the row is left out like an empty one.
 */
export function parseCsvAmount(text: string): number {
  const amount = Math.abs(signedAmount(text));
  return Number.isFinite(amount) ? amount : 0;
}

export interface ColumnChoice {
  date: string;
  description: string;
  amount: string;
}

const guessWords: Record<keyof ColumnChoice, readonly string[]> = {
  date: ['date', 'posted'],
  description: ['description', 'memo', 'payee', 'name'],
  amount: ['amount', 'debit', 'credit'],
};

/** The first header holding one of each column's words; a column without a match keeps `previous`. */
export function guessColumns(headers: readonly string[], previous: ColumnChoice): ColumnChoice {
  const guess = (column: keyof ColumnChoice) =>
    headers.find((h) => guessWords[column].some((word) => h.toLowerCase().includes(word))) ?? previous[column];
  return { date: guess('date'), description: guess('description'), amount: guess('amount') };
}

/** The rows that carry a date and an amount other than 0, as new transactions. */
export function importItems(
  rows: readonly Record<string, string>[],
  columns: ColumnChoice,
  category: string,
  mode: DirectionMode,
): FinancialTransactionUpsert[] {
  if (columns.date === '' || columns.amount === '') return [];
  const items: FinancialTransactionUpsert[] = [];
  for (const row of rows) {
    const date = normaliseCsvDate(row[columns.date] ?? '');
    if (date === null) continue;
    const field = row[columns.amount] ?? '';
    const amount = parseCsvAmount(field);
    if (amount === 0) continue;
    const direction = mode === 'auto' ? (signedAmount(field) >= 0 ? 'in' : 'out') : mode;
    items.push({
      id: null,
      date,
      amount,
      category,
      description: columns.description === '' ? '' : (row[columns.description] ?? ''),
      payment_method: 'import',
      direction,
      notes: '',
    });
  }
  return items;
}

/** The file name at the end of a picked path, whichever separator the platform writes. */
export const fileNameOf = (path: string) => path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);

/** A picked file's text without the byte-order mark that some banks' exports begin with. */
export const withoutByteOrderMark = (text: string) => (text.startsWith('\uFEFF') ? text.slice(1) : text);
