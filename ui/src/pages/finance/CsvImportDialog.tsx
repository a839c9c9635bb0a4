import { Upload } from 'lucide-react';
import { useMemo, useState } from 'react';

import { errorMessage } from '../../lib/errors';
import type { FinancialTransactionUpsert } from '../../lib/shapes';
import { openDialog, readTextFile, type TextEncoding } from '../../lib/shellServices';
import { usePageWrite } from '../../lib/usePageWrite';
import { Button } from '../../widgets/Button';
import { ChoiceField } from '../../widgets/ChoiceField';
import { Modal } from '../../widgets/Modal';
import {
  type ColumnChoice,
  type Delimiter,
  type DirectionMode,
  fileNameOf,
  guessFileColumns,
  leftOutSummary,
  normaliseCsvDate,
  type ParsedCsv,
  parseCsv,
  planImport,
  refusalWithLine,
  withoutByteOrderMark,
} from './csvImport';
import { financeCategoryOptions } from './vocabulary';

const directionModes = [
  { value: 'auto', label: 'Auto (sign of amount)' },
  { value: 'out', label: 'All outgoing' },
  { value: 'in', label: 'All incoming' },
];

const noColumns: ColumnChoice = { date: '', description: '', amount: '' };
const noFile: ParsedCsv = { headers: [], rows: [], lines: [], delimiter: ',', headerLine: true };

const encodingNames: Record<TextEncoding, string> = { 'utf-8': 'UTF-8', 'windows-1252': 'Windows-1252 (the file is not UTF-8)' };
const delimiterNames: Record<Delimiter, string> = { ',': 'commas', ';': 'semicolons', '\t': 'tabs' };

type Statement = { text: string; encoding: TextEncoding } | { unreadableLine: number };

/** Picks one CSV file and reads it; null when the pick was cancelled or the file could not be read. */
async function pickStatement(): Promise<{ name: string; statement: Statement } | null> {
  const path = await openDialog({ directory: false, multiple: false, filters: [{ name: 'CSV', extensions: ['csv'] }] });
  if (typeof path !== 'string') return null;
  try {
    const reply = await readTextFile(path);
    const statement: Statement =
      reply.text === null ? { unreadableLine: reply.unreadable_line } : { text: withoutByteOrderMark(reply.text), encoding: reply.encoding };
    return { name: fileNameOf(path), statement };
  } catch {
    return null;
  }
}

// The dialog stays mounted with its page, so the file and the choices survive closing it.
export function CsvImportDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const [fileName, setFileName] = useState<string | null>(null);
  const [statement, setStatement] = useState<Statement | null>(null);
  const [file, setFile] = useState<ParsedCsv>(noFile);
  const [columns, setColumns] = useState<ColumnChoice>(noColumns);
  const [category, setCategory] = useState('other');
  const [mode, setMode] = useState<DirectionMode>('auto');

  const plan = useMemo(() => planImport(file.rows, columns, category, mode), [file, columns, category, mode]);
  const { items } = plan;
  const importing = usePageWrite('bulk_insert_financial_transactions', (rows: FinancialTransactionUpsert[]) => ({ items: rows }), {
    onStored: onClose,
  });
  // The core's refusal with the file line of the row it names, as it was when the import ran.
  const [refusal, setRefusal] = useState<string | null>(null);
  const leftOut = leftOutSummary(plan.leftOut, file.lines);

  // The file read again as the user says of its first line guesses the columns again too.
  const read = (parsed: ParsedCsv) => {
    setFile(parsed);
    setColumns((previous) => guessFileColumns(parsed, previous));
  };
  const readable = statement && 'text' in statement ? statement : null;

  const choose = async () => {
    const picked = await pickStatement();
    if (!picked) return;
    // A refusal names a line of the file it was given, not of this one.
    setRefusal(null);
    setFileName(picked.name);
    setStatement(picked.statement);
    read('text' in picked.statement ? parseCsv(picked.statement.text) : noFile);
  };

  // A refusal belongs to the import that was tried; the dialog reopens without it.
  const close = () => {
    setRefusal(null);
    onClose();
  };

  const headerChoices = (none: string) => [{ value: '', label: none }, ...[...new Set(file.headers)].map((h) => ({ value: h, label: h }))];
  const column = (key: keyof ColumnChoice) => (value: string) => setColumns((c) => ({ ...c, [key]: value }));
  const rowCount = file.rows.length;

  return (
    <Modal
      open={open}
      onClose={close}
      failure={refusal}
      failureClassName="mb-4 text-xs"
      title="Import transactions from CSV"
      description="Bank-statement-style CSVs with date, description, amount columns."
      widthClass="max-w-2xl"
      footer={
        <>
          <Button type="button" variant="ghost" size="sm" onClick={close}>
            Cancel
          </Button>
          <Button
            type="button"
            size="sm"
            disabled={importing.isPending || items.length === 0}
            onClick={() => {
              setRefusal(null);
              importing.mutate(items, {
                onError: (error) => setRefusal(refusalWithLine(errorMessage(error), plan, file.lines)),
              });
            }}
          >
            {importing.isPending ? 'Importing…' : items.length > 0 ? `Import ${items.length} rows` : 'Import'}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-4">
        <div className="flex items-center gap-3">
          <Button type="button" variant="outline" size="sm" onClick={() => void choose()}>
            <Upload className="size-4" />
            {fileName === null ? 'Choose CSV' : 'Choose different file'}
          </Button>
          {fileName !== null ? (
            <span className="text-xs text-muted-foreground" data-testid="csv-file">
              {fileName} · {rowCount} rows
            </span>
          ) : null}
        </div>
        {statement && 'unreadableLine' in statement ? (
          <p role="alert" className="text-xs text-destructive" data-testid="csv-unreadable">
            {fileName} cannot be imported: line {statement.unreadableLine} is neither UTF-8 nor Windows-1252 text.
          </p>
        ) : null}
        {readable && file.headers.length > 0 ? (
          <>
            <label className="flex items-center gap-2 text-sm">
              <input type="checkbox" checked={file.headerLine} onChange={(e) => read(parseCsv(readable.text, e.target.checked))} />
              First line is a header
            </label>
            <div className="grid grid-cols-3 gap-3">
              <ChoiceField label="Date column" value={columns.date} choices={headerChoices('— pick —')} onChange={column('date')} />
              <ChoiceField
                label="Description column"
                value={columns.description}
                choices={headerChoices('— none —')}
                onChange={column('description')}
              />
              <ChoiceField label="Amount column" value={columns.amount} choices={headerChoices('— pick —')} onChange={column('amount')} />
            </div>
            <div className="grid grid-cols-2 gap-3">
              <ChoiceField label="Default category" value={category} choices={financeCategoryOptions} onChange={setCategory} />
              <ChoiceField label="Direction" value={mode} choices={directionModes} onChange={(m) => setMode(m as DirectionMode)} />
            </div>
            <div className="flex flex-col gap-1 rounded-md border bg-muted p-3 text-sm text-muted-foreground">
              <p data-testid="csv-preview">
                Preview: {items.length} of {rowCount} row{rowCount === 1 ? '' : 's'} ready to import.
              </p>
              <p data-testid="csv-format">
                Read as {encodingNames[readable.encoding]}, fields separated by {delimiterNames[file.delimiter]}.
              </p>
              {file.headerLine ? null : (
                <p data-testid="csv-no-header">No header line: line {file.lines[0]} is imported as a row, and the columns are named by number.</p>
              )}
              {leftOut ? <p data-testid="csv-left-out">{leftOut}</p> : null}
              {plan.dateOrder ? (
                <p data-testid="csv-date-order">
                  Dates read {plan.dateOrder.order === 'day-first' ? 'day/month/year' : 'month/day/year'}:{' '}
                  {plan.dateOrder.example} is {normaliseCsvDate(plan.dateOrder.example, plan.dateOrder.order)}.
                </p>
              ) : null}
            </div>
          </>
        ) : null}
      </div>
    </Modal>
  );
}
