import { afterEach, describe, expect, it } from 'vitest';

import {
  dateOrderOf,
  decimalMarkOf,
  delimiterOf,
  fileNameOf,
  guessColumns,
  guessFileColumns,
  headerDirection,
  leftOutSummary,
  lineList,
  normaliseCsvDate,
  parseCsv,
  parseCsvAmount,
  planImport,
  readCsvAmount,
  refusalWithLine,
  splitCsvLine,
  withoutByteOrderMark,
} from './csvImport';

const importItems = (...args: Parameters<typeof planImport>) => planImport(...args).items;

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

  it('numbers each row by its line in the file, blank lines and the header counted', () => {
    expect(parseCsv('\nDate,Amount\r\n2025-01-02,1\n\n  \n2025-01-03,2\n').lines).toEqual([3, 6]);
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
    ['a currency code after the number is dropped', '12.5 USD', 12.5],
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

describe('reading an amount as the file writes it', () => {
  it.each([
    ['a decimal comma after points that group thousands', '1.234,56', 1234.56],
    ['a decimal comma after a blank that groups thousands', '1 234,56', 1234.56],
    ['a decimal comma after a narrow no-break space', '1\u202f234,56', 1234.56],
    ['a decimal comma alone', '12,50', 12.5],
    ['a decimal comma with one figure after it', '0,5', 0.5],
    ['a negative decimal comma', '-12,50', -12.5],
    ['a minus after the number', '12.00-', -12],
    ['a minus after the number and a blank', '12.00 -', -12],
    ['the minus sign U+2212 before the number', '\u221212.00', -12],
    ['the minus sign U+2212 after the number', '12.00\u2212', -12],
    ['a plus sign', '+12.00', 12],
    ['a euro sign', '€1.234,56', 1234.56],
    ['a currency code before the number', 'EUR 12,50', 12.5],
    ['a minus after the dollar sign', '$-42.50', -42.5],
    ['a minus before the dollar sign', '-$42.50', -42.5],
    ['commas that group thousands before a decimal point', '$1,234.56', 1234.56],
    ['figures that read either way are read with a point', '1,234', 1234],
    ['and a point that may group thousands stays a point', '1.234', 1.234],
    ['an exponent', '1e3', 1000],
  ])('%s: %s is %d', (_name, text, value) => {
    expect(readCsvAmount(text)).toEqual({ value });
  });

  it.each([
    ['accounting parentheses', '(12.00)'],
    ['a minus on both sides', '-12.00-'],
    ['a bank’s credit mark', '12.50 CR'],
    ['an apostrophe that groups thousands', "1'234.56"],
    ['two decimal points', '12.5.3'],
    ['groups of other than three figures', '1,23,456'],
    ['a word', 'pending'],
    ['a number too large to be finite', '1e999'],
  ])('%s (%s) is not read as an amount', (_name, text) => {
    expect(readCsvAmount(text)).toEqual({ problem: 'unread' });
  });

  it.each(['', '   ', '-', '$'])('%j holds no amount', (text) => {
    expect(readCsvAmount(text)).toEqual({ problem: 'none' });
  });

  it.each([
    ['a point that groups thousands', '1.234', ',', 1234],
    ['three figures after a decimal comma', '12,500', ',', 12.5],
    ['a comma that groups thousands', '1,234', '.', 1234],
    ['a field that reads only with the other mark', '12,50', '.', 12.5],
  ] as const)('with the column’s decimal mark, %s: %s is %d', (_name, text, mark, value) => {
    expect(readCsvAmount(text, mark)).toEqual({ value });
    expect(parseCsvAmount(text, mark)).toBe(Math.abs(value));
  });

  it.each([
    ['a decimal comma settles the column', ['1.500', '12,50', '-3'], ','],
    ['points that group thousands before a comma settle it', ['1.234,56', '12,500'], ','],
    ['a decimal point settles it the other way', ['1,500', '12.50'], '.'],
    ['figures that read either way settle nothing', ['1,500', '1.234', '7'], null],
    ['fields that disagree settle nothing', ['12,50', '12.50'], null],
    ['no amounts', ['', 'n/a'], null],
  ] as const)('%s', (_name, fields, mark) => {
    expect(decimalMarkOf(fields)).toBe(mark);
  });
});

describe('reading a date as the file writes it', () => {
  it.each([
    ['day.month.year', '01.12.2026', 'month-first', '2026-12-01'],
    ['day.month.year with one figure each', '1.2.2026', 'month-first', '2026-02-01'],
    ['day.month.year with a time', '01.12.2026 14:05', 'month-first', '2026-12-01'],
    ['month/day/year when the file reads month first', '01/12/2026', 'month-first', '2026-01-12'],
    ['day/month/year when the file reads day first', '01/12/2026', 'day-first', '2026-12-01'],
    ['day-month-year when the file reads day first', '13-01-2026', 'day-first', '2026-01-13'],
    ['a time after the day', '01/12/2026 09:30:00', 'day-first', '2026-12-01'],
    ['a year-month-day date is the same in either order', '2026-01-12', 'day-first', '2026-01-12'],
  ] as const)('%s: %s', (_name, text, order, date) => {
    expect(normaliseCsvDate(text, order)).toBe(date);
  });

  it.each([
    ['a first part above 12 reads the whole column day first', ['01/12/2025', '', '13/12/2025', '02/12/2025'], 'day-first'],
    ['so does one written with dashes', ['01/12/2025', '31-12-2025'], 'day-first'],
    ['every day 12 or less reads month first', ['01/12/2025', '12/01/2025'], 'month-first'],
    ['a second part above 12 reads month first', ['01/13/2025'], 'month-first'],
    ['a date that is neither way proves nothing', ['13/13/2025', '01/02/2025'], 'month-first'],
    ['no such dates', ['2025-12-01', '01.12.2025', ''], null],
  ] as const)('%s', (_name, fields, order) => {
    expect(dateOrderOf(fields)).toBe(order);
  });
});

describe('the direction of a column', () => {
  it.each([
    ['Debit', 'out'],
    ['Debit Amount', 'out'],
    ['Withdrawals', 'out'],
    ['Credit', 'in'],
    ['Deposit', 'in'],
    ['Debit/Credit', null],
    ['Amount', null],
  ] as const)('%s is %s', (header, direction) => {
    expect(headerDirection(header)).toBe(direction);
  });
});

describe('files in the forms banks export', () => {
  const plan = (text: string, amount: string, mode: 'auto' | 'out' | 'in' = 'auto') => {
    const file = parseCsv(text);
    const made = planImport(file.rows, { date: 'Date', description: 'Payee', amount }, 'other', mode);
    return {
      items: made.items.map((i) => [i.date, i.amount, i.direction, i.description]),
      leftOut: leftOutSummary(made.leftOut, file.lines),
      order: made.dateOrder,
    };
  };

  it.each([
    [
      'a European statement: day.month.year, decimal commas, points grouping thousands',
      'Date,Payee,Amount\n01.12.2026,Tyres,"-1.234,56"\n02.12.2026,Eggs,"12,50"\n03.12.2026,Hay,"1.500"\n',
      'Amount',
      [['2026-12-01', 1234.56, 'out', 'Tyres'], ['2026-12-02', 12.5, 'in', 'Eggs'], ['2026-12-03', 1500, 'in', 'Hay']],
    ],
    [
      'a minus after the amount and the minus sign U+2212',
      'Date,Payee,Amount\n2026-01-05,Feed,12.00-\n2026-01-06,Fee,\u22123.00\n2026-01-07,Refund,4.00\n',
      'Amount',
      [['2026-01-05', 12, 'out', 'Feed'], ['2026-01-06', 3, 'out', 'Fee'], ['2026-01-07', 4, 'in', 'Refund']],
    ],
    [
      'a debit column of positive amounts is money out',
      'Date,Payee,Debit,Credit\n01/05/2026,Co-op,45.00,\n01/06/2026,Mill,-5.00,\n',
      'Debit',
      [['2026-01-05', 45, 'out', 'Co-op'], ['2026-01-06', 5, 'out', 'Mill']],
    ],
    [
      'a credit column is money in, and a negative credit money out',
      'Date,Payee,Debit,Credit\n01/05/2026,Market,,80.00\n01/06/2026,Reversal,,-2.00\n',
      'Credit',
      [['2026-01-05', 80, 'in', 'Market'], ['2026-01-06', 2, 'out', 'Reversal']],
    ],
    [
      'a withdrawal column',
      'Date,Payee,Withdrawal\n2026-02-01,Cash,60\n',
      'Withdrawal',
      [['2026-02-01', 60, 'out', 'Cash']],
    ],
    [
      'one day above 12 reads every date of the file day first',
      'Date,Payee,Amount\n01/12/2025,A,-1\n02/12/2025,B,-1\n13/12/2025,C,-1\n',
      'Amount',
      [['2025-12-01', 1, 'out', 'A'], ['2025-12-02', 1, 'out', 'B'], ['2025-12-13', 1, 'out', 'C']],
    ],
    [
      'with every day 12 or less the dates read month first',
      'Date,Payee,Amount\n01/12/2025,A,-1\n02/12/2025,B,-1\n',
      'Amount',
      [['2025-01-12', 1, 'out', 'A'], ['2025-02-12', 1, 'out', 'B']],
    ],
  ])('%s', (_name, text, amount, items) => {
    expect(plan(text, amount).items).toEqual(items);
  });

  it('says which order the n/n/yyyy dates are read in, with the first of them', () => {
    expect(plan('Date,Payee,Amount\n2025-12-01,A,1\n01/12/2025,B,1\n13/12/2025,C,1\n', 'Amount').order).toEqual({
      order: 'day-first',
      example: '01/12/2025',
    });
    expect(plan('Date,Payee,Amount\n01/12/2025,B,1\n', 'Amount').order).toEqual({ order: 'month-first', example: '01/12/2025' });
    expect(plan('Date,Payee,Amount\n01.12.2025,B,1\n', 'Amount').order).toBeNull();
  });

  it('in a mode other than auto gives every row that direction, a debit column too', () => {
    expect(plan('Date,Payee,Debit\n2026-01-05,Co-op,45.00\n', 'Debit', 'in').items).toEqual([['2026-01-05', 45, 'in', 'Co-op']]);
  });

  it('says how many rows are left out, why, and on which lines', () => {
    const text =
      'Date,Payee,Amount\n' + // line 1
      ',Carried over,5.00\n' + // 2
      '2026-01-02,Pending,\n' + // 3
      '\n' + // 4, blank
      '2026-01-03,Disputed,(7.00)\n' + // 5
      'someday,Later,3\n' + // 6
      '2026-01-04,Nothing,0.00\n' + // 7
      '2026-01-05,Kept,1\n' + // 8
      '2026-01-06,Pending too,-\n'; // 9
    const made = plan(text, 'Amount');
    expect(made.items).toEqual([['2026-01-05', 1, 'in', 'Kept']]);
    expect(made.leftOut).toBe(
      '6 left out: no date on line 2; an unreadable date on line 6; no amount on lines 3 and 9; an unreadable amount on line 5; an amount of 0 on line 7.',
    );
  });

  it('names the first five lines of a reason and counts the rest', () => {
    const text = 'Date,Payee,Amount\n' + Array.from({ length: 8 }, (_, i) => `2026-01-0${i + 1},Row ${i},`).join('\n');
    expect(plan(text, 'Amount').leftOut).toBe('8 left out: no amount on lines 2, 3, 4, 5, 6 and 3 more.');
  });

  it('says nothing of rows left out when none is', () => {
    expect(plan('Date,Payee,Amount\n2026-01-05,Kept,1\n', 'Amount').leftOut).toBeNull();
  });
});

describe('a refused import', () => {
  const file = parseCsv('Date,Payee,Amount\n2026-01-05,A,1\n\n2026-02-30,B,1\n2026-02-30,C,1\n2026-01-06,D,0\n');
  const made = planImport(file.rows, { date: 'Date', description: 'Payee', amount: 'Amount' }, 'other', 'auto');

  it.each([
    ['names the file line of the first row with the date the core refused', "invalid date '2026-02-30'", "Line 4: invalid date '2026-02-30'"],
    ['passes a message that names no date of the file as it is', 'database error: disk I/O error', 'database error: disk I/O error'],
    ['and one whose date no row was sent with', "invalid date '2026-13-01'", "invalid date '2026-13-01'"],
  ])('%s', (_name, message, shown) => {
    expect(refusalWithLine(message, made, file.lines)).toBe(shown);
  });
});

describe('the delimiter a file is written with', () => {
  it.each([
    ['commas', ['Date,Payee,Amount', '2025-01-02,Co-op,5'], ','],
    ['semicolons, with decimal commas in some lines', ['Date;Payee;Amount', '01.12.2026;Tyres;-1.234,56', '02.12.2026;Eggs;3'], ';'],
    ['semicolons on a single line with a decimal comma', ['01/05/2025;Feed;-42,50'], ';'],
    ['tabs, with commas in descriptions', ['Date\tPayee\tAmount', '2025-01-02\tSmith, J\t5', '2025-01-03\tMill\t6'], '\t'],
    ['commas, with a quoted semicolon', ['Date,Payee,Amount', '2025-01-02,"Feed; hay",5'], ','],
    ['semicolons, with quoted commas in every line', ['"A,1";"B,2";"C,3"', '"x,1";"y,2";"z,3"'], ';'],
    ['a comma in a file of one column', ['Amount', '5'], ','],
  ] as const)('%s', (_name, lines, delimiter) => {
    expect(delimiterOf(lines)).toBe(delimiter);
  });

  it.each([
    ['a semicolon', ';', '01.12.2026;"Tyres; front";-1.234,56', 'Tyres; front'],
    ['a tab', '\t', '01.12.2026\t"Tyres\tfront"\t-1.234,56', 'Tyres\tfront'],
  ] as const)('keeps %s inside a quoted field', (_name, delimiter, line, payee) => {
    expect(splitCsvLine(line, delimiter)).toEqual(['01.12.2026', payee, '-1.234,56']);
    expect(parseCsv(`Date${delimiter}Payee${delimiter}Amount\n${line}`)).toMatchObject({ delimiter, rows: [{ Payee: payee }] });
  });
});

describe('a file without a header line', () => {
  const headerless = '01/05/2025,Feed,-42.50\n01/07/2025,Egg sales,18\n';

  it.each([
    ['a first line with a date and an amount where the other lines have them', headerless, false],
    ['a single line with a date and an amount', '2025-01-05;Feed;-42,50', false],
    ['a first line of dates written day.month.year', '01.12.2026;Tyres;-1.234,56\n02.12.2026;Eggs;12,50', false],
    ['a header line', 'Date,Description,Amount\n01/05/2025,Feed,-42.50', true],
    ['a header of one line alone', 'Date,Amount', true],
    ['a first line whose amount stands where the others have none', '2025-01-05,Feed,5\n2025-01-06,5,Feed\n2025-01-07,6,Hay', true],
    ['a first line with a date but no amount', '2025-01-05,Opening balance,\n2025-01-06,Feed,5', true],
    ['a header whose words the platform reads as dates', 'Row 1,Feed 2,Amount\n2025-01-05,Feed,5', true],
  ])('%s: header %s', (_name, text, header) => {
    expect(parseCsv(text).headerLine).toBe(header);
  });

  it('imports its first line as a row, with the columns named by number', () => {
    const file = parseCsv(headerless);
    expect(file.headers).toEqual(['Column 1', 'Column 2', 'Column 3']);
    expect(file.lines).toEqual([1, 2]);
    const columns = guessFileColumns(file, { date: '', description: '', amount: '' });
    expect(columns).toEqual({ date: 'Column 1', description: 'Column 2', amount: 'Column 3' });
    expect(importItems(file.rows, columns, 'other', 'auto').map((i) => [i.date, i.description, i.amount, i.direction])).toEqual([
      ['2025-01-05', 'Feed', 42.5, 'out'],
      ['2025-01-07', 'Egg sales', 18, 'in'],
    ]);
  });

  it('names as many columns as its widest line has fields', () => {
    expect(parseCsv('2025-01-05,Feed,5\n2025-01-06,Hay,6,note\n').headers).toEqual(['Column 1', 'Column 2', 'Column 3', 'Column 4']);
  });

  it('is read as the user says of its first line', () => {
    expect(parseCsv(headerless, true)).toMatchObject({ headerLine: true, headers: ['01/05/2025', 'Feed', '-42.50'], lines: [2] });
    expect(parseCsv('Date,Amount\n2025-01-05,1', false)).toMatchObject({ headerLine: false, headers: ['Column 1', 'Column 2'], lines: [1, 2] });
  });

  it('keeps the earlier choice of a column its rows show none of', () => {
    const file = parseCsv('2025-01-05,5\n2025-01-06,6');
    expect(guessFileColumns(file, { date: 'Date', description: 'Memo', amount: 'Amount' })).toEqual({ date: 'Column 1', description: 'Memo', amount: 'Column 2' });
  });
});

describe('the lines of the rows left out', () => {
  it.each([
    ['one line', 'line 4', [4]],
    ['two lines', 'lines 2 and 3', [2, 3]],
    ['three lines', 'lines 2, 3 and 5', [2, 3, 5]],
    ['five lines', 'lines 2, 3, 4, 5 and 6', [2, 3, 4, 5, 6]],
    ['six lines', 'lines 2, 3, 4, 5, 6 and 1 more', [2, 3, 4, 5, 6, 7]],
    ['a thousand lines', 'lines 2, 3, 4, 5, 6 and 995 more', Array.from({ length: 1000 }, (_, i) => i + 2)],
  ])('%s read as "%s"', (_name, text, lines) => {
    expect(lineList(lines)).toBe(text);
  });

  it('reads as a sentence for each reason, one row and more', () => {
    const file = parseCsv('Date,Description,Amount\n,A,1\n,B,1\nsoon,C,1\n2026-01-01,D,x\n2026-01-02,E,x\n2026-01-03,F,0\n2026-01-04,G,0\n2026-01-05,H,\n');
    const made = planImport(file.rows, { date: 'Date', description: 'Description', amount: 'Amount' }, 'other', 'auto');
    expect(leftOutSummary(made.leftOut, file.lines)).toBe(
      '8 left out: no date on lines 2 and 3; an unreadable date on line 4; no amount on line 9; unreadable amounts on lines 5 and 6; amounts of 0 on lines 7 and 8.',
    );
  });
});
