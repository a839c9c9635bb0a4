import { useQuery } from '@tanstack/react-query';
import { Handshake } from 'lucide-react';
import { useState } from 'react';

import { confirmed } from '../../lib/confirmed';
import { barterQuery } from '../../lib/queries/finance';
import type { BarterExchange } from '../../lib/shapes';
import { usePageWrite } from '../../lib/usePageWrite';
import { AddButton, PageTitle } from '../../widgets/PageTitle';
import { ActionsHeaderCell, EmptyRow, HeaderCell, HeaderRow, RowActions, TableCard } from '../../widgets/tableParts';
import { WindowedRows } from '../../widgets/WindowedRows';
import { BarterExchangeDialog } from './BarterExchangeDialog';

function ItemCell({ item, detail }: { item: string; detail: string }) {
  return (
    <td className="px-3 py-2">
      <div>{item || '—'}</div>
      {detail !== '' ? <div className="text-[0.65rem] text-muted-foreground">{detail}</div> : null}
    </td>
  );
}

export function BarterPage() {
  const [dialog, setDialog] = useState<{ exchange: BarterExchange | null } | null>(null);
  const exchanges = useQuery(barterQuery).data ?? [];
  const remove = usePageWrite('delete_barter_exchange', (id: number) => ({ id }));

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-4 p-6">
      <PageTitle icon={Handshake} title="Barter Log">
        <div className="text-sm text-muted-foreground">Relationship memory — not for tax purposes</div>
        <AddButton onClick={() => setDialog({ exchange: null })}>New exchange</AddButton>
      </PageTitle>

      <TableCard testId="barter-table">
        <HeaderRow className="bg-muted uppercase">
          <HeaderCell className="px-3">Date</HeaderCell>
          <HeaderCell className="px-3">Counterparty</HeaderCell>
          <HeaderCell className="px-3">Given</HeaderCell>
          <HeaderCell className="px-3">Received</HeaderCell>
          <HeaderCell className="px-3">Notes</HeaderCell>
          <ActionsHeaderCell />
        </HeaderRow>
        <tbody>
          {exchanges.length === 0 ? (
            <EmptyRow columns={6}>No exchanges logged yet.</EmptyRow>
          ) : (
            <WindowedRows
              rows={exchanges}
              columns={6}
              renderRow={(x, measure) => (
                <tr key={x.id} {...measure} className="border-t hover:bg-accent">
                  <td className="px-3 py-2 font-mono text-muted-foreground">{x.date}</td>
                  <td className="px-3 py-2 font-medium">{x.counterparty}</td>
                  <ItemCell item={x.given_item} detail={x.given_quantity} />
                  <ItemCell item={x.received_item} detail={x.received_value} />
                  <td className="px-3 py-2 text-muted-foreground">{x.notes || '—'}</td>
                  <RowActions
                    name={`exchange with ${x.counterparty} of ${x.date}`}
                    onEdit={() => setDialog({ exchange: x })}
                    onDelete={() => {
                      if (confirmed(`Delete exchange with ${x.counterparty}?`)) remove.mutate(x.id);
                    }}
                  />
                </tr>
              )}
            />
          )}
        </tbody>
      </TableCard>

      <BarterExchangeDialog open={dialog !== null} exchange={dialog?.exchange ?? null} onClose={() => setDialog(null)} />
    </div>
  );
}
