import { useQuery } from '@tanstack/react-query';
import { addMonths, format } from 'date-fns';
import { ChevronLeft, ChevronRight, Plus, Receipt, Upload } from 'lucide-react';
import { useState } from 'react';

import { transactionsQuery } from '../../lib/queries/finance';
import type { FinancialTransaction } from '../../lib/shapes';
import { Badge } from '../../widgets/Badge';
import { tonedTextClass, tonedTextStyle } from '../../widgets/tonedText';
import { Button } from '../../widgets/Button';
import { FilterChip } from '../../widgets/FilterChip';
import { Input } from '../../widgets/fields';
import { PageTitle } from '../../widgets/PageTitle';
import { ActionsHeaderCell, EditCell, EmptyRow, HeaderCell, HeaderRow, TableCard } from '../../widgets/tableParts';
import { WindowedRows } from '../../widgets/WindowedRows';
import { CategoryDot } from './CategoryDot';
import { CsvImportDialog } from './CsvImportDialog';
import { monthSums, monthWindow, transactionsMatching } from './transactionFilter';
import { TransactionDialog } from './TransactionDialog';
import { categoryLabel, dollars2, financeCategoryOptions, knownCategoryColor } from './vocabulary';

const noTransactions: FinancialTransaction[] = [];

export function TransactionsPage() {
  const [month, setMonth] = useState(() => new Date());
  const [category, setCategory] = useState<string | null>(null);
  const [filter, setFilter] = useState('');
  const [dialog, setDialog] = useState<{ record: FinancialTransaction | null } | null>(null);
  const [importOpen, setImportOpen] = useState(false);

  const { start, end } = monthWindow(month);
  const transactions = useQuery(transactionsQuery(start, end, category));
  const loaded = transactions.data ?? noTransactions;
  const sums = monthSums(loaded);
  const shown = transactionsMatching(loaded, filter);
  const toggle = (value: string) => setCategory((c) => (c === value ? null : value));

  return (
    <div className="mx-auto flex max-w-7xl flex-col gap-4 p-6">
      <PageTitle icon={Receipt} title="Transactions">
        <div className="ml-auto flex gap-2">
          <Button variant="outline" size="sm" onClick={() => setImportOpen(true)}>
            <Upload className="size-4" />
            Import CSV
          </Button>
          <Button size="sm" onClick={() => setDialog({ record: null })}>
            <Plus className="size-4" />
            New transaction
          </Button>
        </div>
      </PageTitle>

      <div className="flex flex-wrap items-center gap-2">
        <Button variant="outline" size="icon" aria-label="Previous month" onClick={() => setMonth((m) => addMonths(m, -1))}>
          <ChevronLeft className="size-4" />
        </Button>
        <div className="min-w-[12rem] rounded-md border px-3 py-1.5 text-center text-sm font-medium" data-testid="shown-month">
          {format(month, 'MMMM yyyy')}
        </div>
        <Button variant="outline" size="icon" aria-label="Next month" onClick={() => setMonth((m) => addMonths(m, 1))}>
          <ChevronRight className="size-4" />
        </Button>
        <Button variant="ghost" onClick={() => setMonth(new Date())}>
          This month
        </Button>
        <div className="text-sm text-muted-foreground">
          Out: <span className="font-mono" data-testid="sum-out">${dollars2(sums.out)}</span>
        </div>
        <div className="text-sm text-muted-foreground">
          In: <span className="font-mono" data-testid="sum-in">${dollars2(sums.in)}</span>
        </div>
        <Input
          className="ml-auto w-72"
          placeholder="Filter description/method/notes…"
          value={filter}
          onChange={(e) => setFilter(e.target.value)}
        />
      </div>

      <div className="flex flex-wrap items-center gap-2">
        <FilterChip selected={category === null} onClick={() => setCategory(null)}>
          All categories
        </FilterChip>
        {financeCategoryOptions.map((c) => (
          <FilterChip key={c.value} selected={category === c.value} onClick={() => toggle(c.value)}>
            <span className="inline-flex items-center gap-1.5">
              <CategoryDot color={c.color} />
              {c.label}
            </span>
          </FilterChip>
        ))}
      </div>

      <TableCard testId="transaction-table">
        <HeaderRow className="bg-muted uppercase">
          <HeaderCell className="px-3">Date</HeaderCell>
          <HeaderCell className="px-3">Description</HeaderCell>
          <HeaderCell className="px-3">Category</HeaderCell>
          <HeaderCell className="px-3">Method</HeaderCell>
          <HeaderCell right className="px-3">
            Amount
          </HeaderCell>
          <ActionsHeaderCell />
        </HeaderRow>
        <tbody>
          {shown.length === 0 ? (
            <EmptyRow columns={6}>No transactions in this window.</EmptyRow>
          ) : (
            <WindowedRows
              rows={shown}
              columns={6}
              renderRow={(t, measure) => {
                const color = knownCategoryColor(t.category);
                const incoming = t.direction === 'in';
                return (
                  <tr key={t.id} {...measure} className="border-t hover:bg-accent">
                    <td className="px-3 py-2 font-mono text-muted-foreground">{t.date}</td>
                    <td className="px-3 py-2">
                      {t.description === '' ? <span className="text-muted-foreground italic">Untitled</span> : <div>{t.description}</div>}
                      {t.notes !== '' ? <div className="text-xs text-muted-foreground">{t.notes}</div> : null}
                    </td>
                    <td className="px-3 py-2">
                      <Badge
                        variant="outline"
                        className={color ? `gap-1.5 ${tonedTextClass}` : 'gap-1.5'}
                        style={color ? { borderColor: color, ...tonedTextStyle(color) } : undefined}
                      >
                        <CategoryDot color={color} />
                        {categoryLabel(t.category)}
                      </Badge>
                    </td>
                    <td className="px-3 py-2 text-muted-foreground">{t.payment_method || '—'}</td>
                    <td className={`px-3 py-2 text-right font-mono ${incoming ? 'text-primary' : ''}`}>
                      {incoming ? '+' : '−'}${dollars2(t.amount)}
                    </td>
                    <EditCell name={`transaction of ${t.date}${t.description === '' ? '' : `, ${t.description}`}`} onEdit={() => setDialog({ record: t })} />
                  </tr>
                );
              }}
            />
          )}
        </tbody>
      </TableCard>

      <TransactionDialog open={dialog !== null} record={dialog?.record ?? null} onClose={() => setDialog(null)} />
      <CsvImportDialog open={importOpen} onClose={() => setImportOpen(false)} />
    </div>
  );
}
