// Reading a bank statement saved as CSV, all in the page: lines into fields, fields into dated,
// positive amounts with a direction, ready for the core's bulk insert.
import type { FinancialTransactionUpsert } from '../../lib/shapes';
import { toIsoDate } from '../../lib/dates';

/** The character that separates a line's fields. */
export type Delimiter = ',' | ';' | '\t';

export interface ParsedCsv {
  headers: string[];
  rows: Record<string, string>[];
  /** Each row's line in the file, counting from 1 with the header line and blank lines. */
  lines: number[];
  delimiter: Delimiter;
  /** Whether the first line names the columns; without it they are named by number, "Column 1" on. */
  headerLine: boolean;
}

export type DirectionMode = 'auto' | 'out' | 'in';

/** One line's fields. Quoted fields may hold the delimiter and doubled quotes; every field is trimmed. */
export function splitCsvLine(line: string, delimiter: Delimiter = ','): string[] {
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
    } else if (c === delimiter) {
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

const delimiters: readonly Delimiter[] = [',', ';', '\t'];

/**
 * The delimiter that splits the most lines into the same number of fields, more than one; among
 * equals, the one that gives more fields, then a comma before a semicolon before a tab. A
 * semicolon file's decimal commas split only some of its lines, and never the header.
 */
export function delimiterOf(lines: readonly string[]): Delimiter {
  let best = { delimiter: ',' as Delimiter, lines: 0, fields: 0 };
  for (const delimiter of delimiters) {
    const tally = new Map<number, number>();
    for (const line of lines) {
      const fields = splitCsvLine(line, delimiter).length;
      tally.set(fields, (tally.get(fields) ?? 0) + 1);
    }
    for (const [fields, count] of tally) {
      if (fields > 1 && (count > best.lines || (count === best.lines && fields > best.fields))) best = { delimiter, lines: count, fields };
    }
  }
  return best.delimiter;
}

// Only the written-out numeric forms count as dates here: the platform's general parser reads
// "Feed 2" and "1" as dates too.
const writtenDate = (field: string) => isoDate.test(field) || slashDate.test(field) || dotDate.test(field);
const writtenAmount = (field: string) => 'value' in readCsvAmount(field);

/**
 * The columns (by position) that hold dates, and those that hold amounts, in more than half of
 * `lines`; every column qualifies when there are no lines to go by.
 */
function transactionColumns(width: number, lines: readonly string[][]): { dates: number[]; amounts: number[] } {
  const holding = (reads: (field: string) => boolean) =>
    Array.from({ length: width }, (_, i) => i).filter(
      (i) => lines.length === 0 || lines.filter((fields) => reads(fields[i] ?? '')).length * 2 > lines.length,
    );
  return { dates: holding(writtenDate), amounts: holding(writtenAmount) };
}

/** Whether the first line is a transaction: a date and an amount in columns where the other lines have them. */
function readsAsTransaction([first, ...others]: readonly string[][]): boolean {
  const { dates, amounts } = transactionColumns(first.length, others);
  return dates.some((d) => writtenDate(first[d]) && amounts.some((a) => a !== d && writtenAmount(first[a])));
}

const numberedColumn = (index: number) => `Column ${index + 1}`;

/**
 * The first non-blank line names the columns unless it reads as a transaction, and every further
 * non-blank line is one row; `headerLine` overrides the guess. The delimiter is the file's own.
 */
export function parseCsv(text: string, headerLine?: boolean): ParsedCsv {
  const lines = text
    .split(/\r?\n/)
    .map((line, i) => ({ line, number: i + 1 }))
    .filter(({ line }) => line.trim() !== '');
  if (lines.length === 0) return { headers: [], rows: [], lines: [], delimiter: ',', headerLine: headerLine ?? true };
  const delimiter = delimiterOf(lines.map(({ line }) => line));
  const fields = lines.map(({ line }) => splitCsvLine(line, delimiter));
  const header = headerLine ?? !readsAsTransaction(fields);
  const headers = header
    ? fields[0].map(unquoteHeader)
    : Array.from({ length: fields.reduce((widest, f) => Math.max(widest, f.length), 0) }, (_, i) => numberedColumn(i));
  const body = header ? 1 : 0;
  const rows = fields.slice(body).map((line) => {
    // No prototype, so that a column named "constructor" or "__proto__" is a column like any other.
    const row: Record<string, string> = Object.create(null);
    headers.forEach((name, i) => {
      row[name] = line[i] ?? '';
    });
    return row;
  });
  return { headers, rows, lines: lines.slice(body).map(({ number }) => number), delimiter, headerLine: header };
}

/** Which part of a date written n/n/yyyy (or n-n-yyyy) is the month. */
export type DayOrder = 'month-first' | 'day-first';

const isoDate = /^\d{4}-\d{2}-\d{2}$/;
// A time after the day, as some banks write it, names the same day.
const numericDate = (separators: string) =>
  new RegExp(`^(\\d{1,2})([${separators}])(\\d{1,2})\\2(\\d{4})(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?)?$`);
const slashDate = numericDate('/-');
const dotDate = numericDate('.');

const dayText = (year: string, month: string, day: string) => `${year}-${month.padStart(2, '0')}-${day.padStart(2, '0')}`;

/**
 * A field's date as "YYYY-MM-DD", or null. n/n/yyyy is read in `order` (month first unless the
 * file shows otherwise, see `dateOrderOf`); n.n.yyyy is always day first, as the countries that
 * write it read it. Any other form the platform can read is taken as the local calendar day it
 * names: "Jan 5, 2025" is the fifth wherever the page runs, where the UTC day of its local midnight
 * would be the fourth east of Greenwich.
 */
export function normaliseCsvDate(text: string, order: DayOrder = 'month-first'): string | null {
  if (text === '') return null;
  if (isoDate.test(text)) return text;
  const numeric = slashDate.exec(text);
  if (numeric) {
    const [, first, , second, year] = numeric;
    return order === 'day-first' ? dayText(year, second, first) : dayText(year, first, second);
  }
  const dotted = dotDate.exec(text);
  if (dotted) return dayText(dotted[4], dotted[3], dotted[1]);
  const parsed = new Date(text);
  return Number.isNaN(parsed.getTime()) ? null : toIsoDate(parsed);
}

/**
 * How a column's n/n/yyyy dates read: day first when one of them can only be read so (a first
 * part above 12 before a second of 12 or less), else month first; null when it holds none.
 * A bank writes every date of a statement one way, so one such day settles the whole file.
 */
export function dateOrderOf(fields: Iterable<string>): DayOrder | null {
  let order: DayOrder | null = null;
  for (const field of fields) {
    const numeric = slashDate.exec(field);
    if (!numeric) continue;
    if (Number(numeric[1]) > 12 && Number(numeric[3]) <= 12) return 'day-first';
    order = 'month-first';
  }
  return order;
}

/** The character that separates whole units from the fraction in a column's amounts. */
export type DecimalMark = '.' | ',';

/** An amount field read: its number with its sign, or why none came out of it. */
export type AmountReading = { value: number } | { problem: 'none' | 'unread' };

// The number's own figures, under each decimal mark: plain ("1234.5", "1e3" with a point),
// or grouped by threes with the other mark ("1,234.5" / "1.234,5").
const figures: Record<DecimalMark, { pattern: RegExp; grouping: RegExp }> = {
  '.': { pattern: /^(?:\d{1,3}(?:,\d{3})+(?:\.\d*)?|(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)$/, grouping: /,/g },
  ',': { pattern: /^(?:\d{1,3}(?:\.\d{3})+(?:,\d*)?|\d+(?:,\d*)?)$/, grouping: /\./g },
};

/** The figures' number under `mark`, or NaN when they are not written that way. */
function figuresUnder(body: string, mark: DecimalMark): number {
  const { pattern, grouping } = figures[mark];
  return pattern.test(body) ? Number(body.replace(grouping, '').replace(',', '.')) : Number.NaN;
}

/**
 * The figures of an amount field and its sign, or null when the field is not an amount: blanks
 * (thin and no-break spaces too, which group thousands in much of Europe), currency signs and a
 * three-letter currency code dropped; a minus before or after the number (the hyphen or U+2212)
 * makes it negative. Anything else, accounting parentheses among it, leaves no amount.
 */
function amountParts(text: string): { sign: number; body: string } | null {
  const bare = text.replace(/[\s\p{Sc}]/gu, '').replace(/^[A-Z]{3}(?=[-+\u2212\d.,])|(?<=[-\u2212\d.,])[A-Z]{3}$/g, '');
  const signed = /^([-+\u2212]?)([\d.,eE+-]*?)([-\u2212]?)$/.exec(bare);
  if (!signed || (signed[1] !== '' && signed[3] !== '')) return null;
  return { sign: signed[1] === '-' || signed[1] === '\u2212' || signed[3] !== '' ? -1 : 1, body: signed[2] };
}

/**
 * The decimal mark of a column's amounts when they show it: one field or more that reads under
 * one mark only ("12,50", "1.234,56" or "12.50", "1,234.56") and none that reads under the other
 * only. Without it, a field that reads either way ("1,234", "1.234") is read with a point.
 */
export function decimalMarkOf(fields: Iterable<string>): DecimalMark | null {
  const only = { '.': false, ',': false };
  for (const field of fields) {
    const parts = amountParts(field);
    if (!parts) continue;
    const [point, comma] = [figuresUnder(parts.body, '.'), figuresUnder(parts.body, ',')];
    if (Number.isNaN(point) !== Number.isNaN(comma)) only[Number.isNaN(point) ? ',' : '.'] = true;
  }
  return only['.'] === only[','] ? null : only['.'] ? '.' : ',';
}

/**
 * An amount field as a signed number, read with the column's decimal mark when the field can be
 * read with it, else with the only mark it can be read with (a point when both): "1.234,56" is
 * 1234.56 and "12,50" is 12.5, never a thousand times more or less. A number too large to be
 * finite ("1e999") is no amount: the core cannot store it.
 */
export function readCsvAmount(text: string, mark: DecimalMark | null = null): AmountReading {
  if (text.trim() === '') return { problem: 'none' };
  const parts = amountParts(text);
  if (!parts) return { problem: 'unread' };
  // A sign or a currency alone ("-", "$") is how some statements write an empty amount.
  if (parts.body === '') return { problem: 'none' };
  const [point, comma] = [figuresUnder(parts.body, '.'), figuresUnder(parts.body, ',')];
  const byMark = mark === ',' ? comma : mark === '.' ? point : Number.NaN;
  const figuresValue = !Number.isNaN(byMark) ? byMark : !Number.isNaN(point) ? point : comma;
  const value = parts.sign * figuresValue;
  return Number.isFinite(value) ? { value } : { problem: 'unread' };
}

/** A field's amount, never negative; 0 when it holds no amount. */
export function parseCsvAmount(text: string, mark: DecimalMark | null = null): number {
  const reading = readCsvAmount(text, mark);
  return 'value' in reading ? Math.abs(reading.value) : 0;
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

/**
 * The columns of a parsed file: by the header's words, or in a file without a header by what
 * the rows hold: the first column of dates, the first other column of amounts, and the first
 * column of neither that holds any text. A column without a match keeps `previous`.
 */
export function guessFileColumns(file: ParsedCsv, previous: ColumnChoice): ColumnChoice {
  if (file.headerLine) return guessColumns(file.headers, previous);
  const fields = file.rows.map((row) => file.headers.map((h) => row[h]));
  const { dates, amounts } = transactionColumns(file.headers.length, fields);
  const date = dates[0];
  const amount = amounts.find((a) => a !== date);
  const description = file.headers.findIndex((_, i) => !dates.includes(i) && !amounts.includes(i) && fields.some((f) => f[i] !== ''));
  const named = (index: number | undefined, column: keyof ColumnChoice) =>
    index === undefined || index < 0 ? previous[column] : numberedColumn(index);
  return { date: named(date, 'date'), description: named(description, 'description'), amount: named(amount, 'amount') };
}

/**
 * The direction that an amount column's header names: money out for a debit or a withdrawal,
 * money in for a credit or a deposit; null for a header that names neither or both.
 */
export function headerDirection(header: string): 'out' | 'in' | null {
  const name = header.toLowerCase();
  const out = /debit|withdrawal/.test(name);
  const into = /credit|deposit/.test(name);
  return out === into ? null : out ? 'out' : 'in';
}

/** Why a row is not imported. */
export type LeftOutReason = 'no date' | 'date not understood' | 'no amount' | 'amount not understood' | 'amount of 0';

export const leftOutReasons: readonly LeftOutReason[] = ['no date', 'date not understood', 'no amount', 'amount not understood', 'amount of 0'];

export interface ImportPlan {
  items: FinancialTransactionUpsert[];
  /** The row (its index among the file's rows) of each item. */
  itemRows: number[];
  leftOut: { row: number; reason: LeftOutReason }[];
  /** How the date column's n/n/yyyy dates read, and the first of them; null when it has none. */
  dateOrder: { order: DayOrder; example: string } | null;
}

/**
 * The rows that carry a date and an amount other than 0, as new transactions, and the others
 * with the reason each is left out. In mode "auto" a column headed as debits or withdrawals is
 * money out whatever the sign its amounts carry; otherwise the amount's sign tells.
 */
export function planImport(
  rows: readonly Record<string, string>[],
  columns: ColumnChoice,
  category: string,
  mode: DirectionMode,
): ImportPlan {
  const plan: ImportPlan = { items: [], itemRows: [], leftOut: [], dateOrder: null };
  if (columns.date === '' || columns.amount === '') return plan;
  const dates = rows.map((row) => row[columns.date] ?? '');
  const amounts = rows.map((row) => row[columns.amount] ?? '');
  const order = dateOrderOf(dates);
  if (order) plan.dateOrder = { order, example: dates.find((d) => slashDate.test(d))! };
  const mark = decimalMarkOf(amounts);
  const columnDirection = headerDirection(columns.amount);
  rows.forEach((row, index) => {
    const leaveOut = (reason: LeftOutReason) => plan.leftOut.push({ row: index, reason });
    if (dates[index] === '') return leaveOut('no date');
    const date = normaliseCsvDate(dates[index], order ?? 'month-first');
    if (date === null) return leaveOut('date not understood');
    const reading = readCsvAmount(amounts[index], mark);
    if ('problem' in reading) return leaveOut(reading.problem === 'none' ? 'no amount' : 'amount not understood');
    if (reading.value === 0) return leaveOut('amount of 0');
    const direction = mode !== 'auto' ? mode : columnDirection === 'out' || reading.value < 0 ? 'out' : 'in';
    plan.itemRows.push(index);
    plan.items.push({
      id: null,
      date,
      amount: Math.abs(reading.value),
      category,
      description: columns.description === '' ? '' : (row[columns.description] ?? ''),
      payment_method: 'import',
      direction,
      notes: '',
    });
  });
  return plan;
}

// Each reason as it reads before "on line …": for one row, and for more.
const reasonPhrases: Record<LeftOutReason, readonly [string, string]> = {
  'no date': ['no date', 'no date'],
  'date not understood': ['an unreadable date', 'unreadable dates'],
  'no amount': ['no amount', 'no amount'],
  'amount not understood': ['an unreadable amount', 'unreadable amounts'],
  'amount of 0': ['an amount of 0', 'amounts of 0'],
};

const shownLines = 5;

/** "line 4", "lines 2 and 3", "lines 2, 3 and 5"; past five, the first five and "and 3 more". */
export function lineList(lines: readonly number[]): string {
  if (lines.length === 1) return `line ${lines[0]}`;
  const shown = lines.slice(0, shownLines);
  const last = lines.length > shownLines ? `${lines.length - shownLines} more` : String(shown.pop());
  return `lines ${shown.join(', ')} and ${last}`;
}

/**
 * What the preview says of the rows left out: their number, then each reason with the file
 * lines it applies to ("3 left out: no date on line 4; no amount on lines 7 and 9."); null when
 * none is left out.
 */
export function leftOutSummary(leftOut: ImportPlan['leftOut'], lines: readonly number[]): string | null {
  if (leftOut.length === 0) return null;
  const parts = leftOutReasons.flatMap((reason) => {
    const at = leftOut.filter((r) => r.reason === reason).map((r) => lines[r.row]);
    if (at.length === 0) return [];
    return [`${reasonPhrases[reason][at.length === 1 ? 0 : 1]} on ${lineList(at)}`];
  });
  return `${leftOut.length} left out: ${parts.join('; ')}.`;
}

/**
 * The core's refusal of an import with the file line of the row it refused: the core names the
 * date it could not read, and the first item with that date is the one it stopped at.
 */
export function refusalWithLine(message: string, plan: ImportPlan, lines: readonly number[]): string {
  const refused = /^invalid date '(.*)'$/.exec(message);
  const item = refused ? plan.items.findIndex((i) => i.date === refused[1]) : -1;
  return item < 0 ? message : `Line ${lines[plan.itemRows[item]]}: ${message}`;
}

/** The file name at the end of a picked path, whichever separator the platform writes. */
export const fileNameOf = (path: string) => path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);

/** A picked file's text without the byte-order mark that some banks' exports begin with. */
export const withoutByteOrderMark = (text: string) => (text.startsWith('\uFEFF') ? text.slice(1) : text);
