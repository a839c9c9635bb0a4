import { afterEach, describe, expect, it } from 'vitest';

import {
  fileNameOf,
  guessColumns,
  importItems,
  normaliseCsvDate,
  parseCsv,
  parseCsvAmount,
  splitCsvLine,
  withoutByteOrderMark,
} from './csvImport';

describe('splitCsvLine', () => {
  it.each([
    ['plain fields', 'a,b,c', ['a', 'b', 'c']],
    ['a quoted comma stays in its field', '01/05/2025,"Feed, layer pellets",-42.50', ['01/05/2025', 'Feed, layer pellets', '-42.50']],
    ['doubled quotes inside quotes read as one', '"say ""hi""",x', ['say "hi"', 'x']],
    ['a quote opens quoting wherever it stands', 'ab"c,d"e,f', ['abc,de', 'f']],
    ['fields are trimmed, quoted ones too', '  a ,"  b  " , c', ['a', 'b', 'c']],
    ['a trailing comma gives an empty last field', 'a,b,', ['a', 'b', '']],
    ['an empty line is one empty field', '', ['']],
  ])('%s', (_name, line, fields) => {
    expect(splitCsvLine(line)).toEqual(fields);
  });
});

describe('parseCsv', () => {
  it.each([
    ['no lines gives nothing', ' \r\n\n  \n', { headers: [], rows: [] }],
    ['a header line alone gives no rows', 'Date,Amount\r\n', { headers: ['Date', 'Amount'], rows: [] }],
    [
      'short rows fill with empty text, long rows drop the surplus, blank lines are skipped',
      'Date,Payee,Amount\r\n2025-01-02,Co-op\r\n\r\n   \n2025-01-03,Mill,5,extra,more\n',
      {
        headers: ['Date', 'Payee', 'Amount'],
        rows: [
          { Date: '2025-01-02', Payee: 'Co-op', Amount: '' },
          { Date: '2025-01-03', Payee: 'Mill', Amount: '5' },
        ],
      },
    ],
    ['a repeated header keeps the later column', 'A,A\n1,2', { headers: ['A', 'A'], rows: [{ A: '2' }] }],
    ['a header keeps no stray quote at its ends', '"""Date""",Amount\n1,2', { headers: ['Date', 'Amount'], rows: [{ Date: '1', Amount: '2' }] }],
  ])('%s', (_name, text, parsed) => {
    const result = parseCsv(text);
    expect(result.headers).toEqual(parsed.headers);
    expect(result.rows.map((row) => ({ ...row }))).toEqual(parsed.rows);
  });

  it('keeps a column named like an object property as a column', () => {
    const { rows } = parseCsv('constructor,__proto__\nx,y');
    expect([rows[0]['constructor'], rows[0]['__proto__']]).toEqual(['x', 'y']);
    expect(importItems(parseCsv('Date,Amount\n2025-01-02,3').rows, { date: 'Date', description: 'constructor', amount: 'Amount' }, 'other', 'auto')[0].description).toBe('');
  });
});

describe('normaliseCsvDate', () => {
  const savedZone = process.env.TZ;
  afterEach(() => {
    process.env.TZ = savedZone;
  });

  it.each([
    ['empty text is no date', '', null],
    ['a year-month-day date passes unchanged', '2025-01-07', '2025-01-07'],
    ['a year-month-day date is not checked here', '2025-02-30', '2025-02-30'],
    ['month/day/year is padded', '1/5/2025', '2025-01-05'],
    ['two-digit month/day/year', '12/31/2024', '2024-12-31'],
    ['a month 13 is passed on for the core to refuse', '13/05/2025', '2025-13-05'],
    ['text that reads as no date', 'yesterday', null],
  ])('%s', (_name, text, date) => {
    expect(normaliseCsvDate(text)).toBe(date);
  });

  it.each(['America/Los_Angeles', 'Pacific/Auckland', 'UTC'])('reads a date in another form as its own calendar day in %s', (zone) => {
    process.env.TZ = zone;
    expect(normaliseCsvDate('Jan 5, 2025')).toBe('2025-01-05');
    expect(normaliseCsvDate('2025/03/09')).toBe('2025-03-09');
  });
});

describe('parseCsvAmount', () => {
  it.each([
    ['currency sign and thousands separators', '$1,234.56', 1234.56],
    ['a negative amount is made positive', '-42.50', 42.5],
    ['blanks inside are dropped', ' - 1 000 ', 1000],
    ['text after the number is ignored', '12.5 USD', 12.5],
    ['an exponent is read', '1e3', 1000],
    ['parentheses hold no number', '(12.00)', 0],
    ['zero', '0.00', 0],
    ['empty', '', 0],
    ['a number too large to be finite counts as none', '1e999', 0],
    ['infinity counts as none', '-Infinity', 0],
  ])('%s', (_name, text, amount) => {
    expect(parseCsvAmount(text)).toBe(amount);
  });
});

describe('the import items', () => {
  const statement = parseCsv('Date,Description,Amount\n01/05/2025,"Feed, layer pellets",-42.50\n2025-01-07,Egg sales,18\n');
  const columns = { date: 'Date', description: 'Description', amount: 'Amount' };

  it('takes the sign of the amount for the direction in auto mode', () => {
    expect(importItems(statement.rows, columns, 'other', 'auto')).toEqual([
      { id: null, date: '2025-01-05', amount: 42.5, category: 'other', description: 'Feed, layer pellets', payment_method: 'import', direction: 'out', notes: '' },
      { id: null, date: '2025-01-07', amount: 18, category: 'other', description: 'Egg sales', payment_method: 'import', direction: 'in', notes: '' },
    ]);
  });

  it.each([
    ['all outgoing', 'out', ['out', 'out']],
    ['all incoming', 'in', ['in', 'in']],
  ] as const)('gives every row one direction when %s', (_name, mode, directions) => {
    expect(importItems(statement.rows, columns, 'food', mode).map((i) => [i.direction, i.category])).toEqual(
      directions.map((d) => [d, 'food']),
    );
  });

  it.each([
    ['no date column', { ...columns, date: '' }, 0],
    ['no amount column', { ...columns, amount: '' }, 0],
    ['a date column that the rows lack', { ...columns, date: 'Posted' }, 0],
    ['no description column', { ...columns, description: '' }, 2],
  ])('with %s', (_name, chosen, count) => {
    const items = importItems(statement.rows, chosen, 'other', 'auto');
    expect(items).toHaveLength(count);
    if (chosen.description === '') expect(items.map((i) => i.description)).toEqual(['', '']);
  });

  it('leaves out rows without a date, with an amount of 0 or without a number', () => {
    const rows = parseCsv('Date,Amount\n,5\nnever,5\n2025-01-01,0.00\n2025-01-02,(3.00)\n2025-01-03,$1e999\n2025-01-04,$-7').rows;
    expect(importItems(rows, { date: 'Date', description: '', amount: 'Amount' }, 'other', 'auto').map((i) => [i.date, i.amount, i.direction])).toEqual([
      ['2025-01-04', 7, 'out'],
    ]);
  });
});

describe('guessColumns', () => {
  const none = { date: '', description: '', amount: '' };
  it.each([
    ['a bank export', ['Posting Date', 'Payee', 'Debit'], none, { date: 'Posting Date', description: 'Payee', amount: 'Debit' }],
    ['the first matching header wins', ['Memo', 'Description', 'Credit', 'Amount'], none, { date: '', description: 'Memo', amount: 'Credit' }],
    ['an unmatched column keeps the earlier choice', ['Transaction ID', 'Memo', 'Amount'], { ...none, date: 'Date' }, { date: 'Date', description: 'Memo', amount: 'Amount' }],
  ])('%s', (_name, headers, previous, guessed) => {
    expect(guessColumns(headers, previous)).toEqual(guessed);
  });
});

describe('the picked file', () => {
  it.each([
    ['/home/ann/Downloads/march.csv', 'march.csv'],
    ['C:\\Users\\ann\\march.csv', 'march.csv'],
    ['march.csv', 'march.csv'],
  ])('is named by the end of %s', (path, name) => {
    expect(fileNameOf(path)).toBe(name);
  });
  it('loses only a leading byte-order mark', () => {
    expect(withoutByteOrderMark('\uFEFFDate,Amount\uFEFF')).toBe('Date,Amount\uFEFF');
    expect(parseCsv(withoutByteOrderMark('\uFEFFDate,Amount\n2025-01-01,1')).headers).toEqual(['Date', 'Amount']);
  });
});
