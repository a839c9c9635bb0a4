import { useQuery } from '@tanstack/react-query';
import { AlarmClock, ShoppingBasket } from 'lucide-react';
import { useState } from 'react';

import { pantryQuery } from '../../lib/queries/household';
import type { PantryItem } from '../../lib/shapes';
import { Badge } from '../../widgets/Badge';
import { FilterChip } from '../../widgets/FilterChip';
import { Input } from '../../widgets/fields';
import { AddButton, PageTitle } from '../../widgets/PageTitle';
import { StatCard } from '../../widgets/StatCard';
import { ActionsHeaderCell, EditCell, EmptyRow, HeaderCell, HeaderRow, TableCard } from '../../widgets/tableParts';
import { WindowedRows } from '../../widgets/WindowedRows';
import { cautionBadge } from '../../widgets/caution';
import { PantryItemDialog } from './PantryItemDialog';
import { isAging, pantryItemsPassingFilters } from './pantryFilter';
import { labelOf, pantryCategoryFilters, pantryCategoryLabels } from './vocabulary';

const noItems: PantryItem[] = [];

export function PantryPage() {
  const [chip, setChip] = useState('all');
  const [filter, setFilter] = useState('');
  const [dialog, setDialog] = useState<{ editing: PantryItem | null } | null>(null);

  const pantry = useQuery(pantryQuery);
  const all = pantry.data ?? noItems;
  const shown = pantryItemsPassingFilters(all, chip, filter);
  const aging = all.filter(isAging).length;

  return (
    <div className="mx-auto flex max-w-6xl flex-col gap-4 p-8">
      <PageTitle icon={ShoppingBasket} title="Pantry">
        <AddButton onClick={() => setDialog({ editing: null })}>Add item</AddButton>
      </PageTitle>

      <div className="grid grid-cols-3 gap-4">
        <StatCard label="Items" value={all.length} />
        <StatCard label="Home-canned" value={all.filter((i) => i.is_home_canned).length} />
        <StatCard
          label="Over 1 year old"
          value={aging}
          flag={aging > 0 ? <AlarmClock className="size-5 text-yellow-500" aria-hidden="true" /> : null}
        />
      </div>

      <div className="flex flex-wrap items-center gap-2">
        {pantryCategoryFilters.map((value) => (
          <FilterChip key={value} selected={chip === value} onClick={() => setChip(value)}>
            {value === 'all' ? 'All' : pantryCategoryLabels[value]}
          </FilterChip>
        ))}
        <Input
          className="ml-auto w-64"
          placeholder="Filter name/location/notes…"
          value={filter}
          onChange={(e) => setFilter(e.target.value)}
        />
      </div>

      <TableCard testId="pantry-table">
        <HeaderRow>
          <HeaderCell className="px-3">Item</HeaderCell>
          <HeaderCell className="px-3">Category</HeaderCell>
          <HeaderCell right className="px-3">
            Qty
          </HeaderCell>
          <HeaderCell className="px-3">Location</HeaderCell>
          <HeaderCell right className="px-3">
            Age
          </HeaderCell>
          <HeaderCell className="px-3">Flags</HeaderCell>
          <ActionsHeaderCell />
        </HeaderRow>
        <tbody>
          {shown.length === 0 ? (
            <EmptyRow columns={7}>
              {all.length === 0 ? 'Pantry is empty — add your first item.' : 'No items match the filter.'}
            </EmptyRow>
          ) : (
            <WindowedRows
              rows={shown}
              columns={7}
              renderRow={(item, measure) => (
                <tr key={item.id} {...measure} className="border-t hover:bg-accent">
                  <td className="px-3 py-2">{item.name}</td>
                  <td className="px-3 py-2">{labelOf(pantryCategoryLabels, item.category)}</td>
                  <td className="px-3 py-2 text-right font-mono">
                    {item.quantity} {item.unit}
                  </td>
                  <td className="px-3 py-2">{item.location || '—'}</td>
                  <td className="px-3 py-2 text-right font-mono">{item.age_days === null ? '—' : `${item.age_days}d`}</td>
                  <td className="px-3 py-2">
                    <div className="flex flex-wrap gap-1">
                      {item.is_home_canned ? <Badge variant="outline">Home-canned</Badge> : null}
                      {isAging(item) ? (
                        <Badge variant="outline" className={cautionBadge}>
                          Aging
                        </Badge>
                      ) : null}
                      {item.quantity === 0 ? (
                        <Badge variant="outline" className="border-destructive text-destructive">
                          Out
                        </Badge>
                      ) : null}
                    </div>
                  </td>
                  <EditCell name={item.name} onEdit={() => setDialog({ editing: item })} />
                </tr>
              )}
            />
          )}
        </tbody>
      </TableCard>

      <PantryItemDialog open={dialog !== null} editing={dialog?.editing ?? null} onClose={() => setDialog(null)} />
    </div>
  );
}
