import { useQuery } from '@tanstack/react-query';
import { Settings, Snowflake, TriangleAlert } from 'lucide-react';
import { useState } from 'react';

import { mergeClassNames } from '../../lib/classNames';
import { freezerSummaryQuery } from '../../lib/queries/household';
import type { FreezerItem } from '../../lib/shapes';
import { Badge } from '../../widgets/Badge';
import { Button } from '../../widgets/Button';
import { Card, CardContent, CardHeader, CardTitle } from '../../widgets/Card';
import { AddButton, PageTitle } from '../../widgets/PageTitle';
import { StatCard } from '../../widgets/StatCard';
import { ActionsHeaderCell, EditCell, EmptyRow, HeaderCell, HeaderRow, TableCard } from '../../widgets/tableParts';
import { WindowedRows } from '../../widgets/WindowedRows';
import { cautionBadge } from '../../widgets/caution';
import { FreezerCapacityDialog } from './FreezerCapacityDialog';
import { FreezerItemDialog } from './FreezerItemDialog';
import { freezerMeter, weightBySource, type MeterTone } from './freezerMeter';
import { freezerSourceLabels, labelOf } from './vocabulary';

const noItems: FreezerItem[] = [];

const barTone: Record<MeterTone, string> = {
  primary: 'bg-primary',
  yellow: 'bg-yellow-500',
  destructive: 'bg-destructive',
};

const ageTone = (warning: string | null) =>
  warning === 'old' ? 'border-destructive text-destructive' : warning === 'caution' ? cautionBadge : '';

export function FreezerPage() {
  const [itemDialog, setItemDialog] = useState<{ editing: FreezerItem | null } | null>(null);
  const [capacityOpen, setCapacityOpen] = useState(false);
  const [capacityField, setCapacityField] = useState('0');

  const summary = useQuery(freezerSummaryQuery).data;
  const items = summary?.items ?? noItems;
  const total = summary?.total_weight_lbs ?? 0;
  const capacity = summary?.capacity_lbs ?? 0;
  const meter = freezerMeter(total, capacity);
  const caution = items.filter((i) => i.age_warning === 'caution').length;
  const old = items.filter((i) => i.age_warning === 'old').length;

  return (
    <div className="mx-auto flex max-w-6xl flex-col gap-4 p-8">
      <PageTitle icon={Snowflake} title="Meat Freezer">
        <div className="ml-auto flex items-center gap-2">
          <Button
            variant="outline"
            size="sm"
            onClick={() => {
              setCapacityField(String(capacity));
              setCapacityOpen(true);
            }}
          >
            <Settings className="size-4" />
            Capacity
          </Button>
          <AddButton onClick={() => setItemDialog({ editing: null })}>Add item</AddButton>
        </div>
      </PageTitle>

      <Card>
        <CardHeader className="pb-2">
          <CardTitle>Capacity</CardTitle>
        </CardHeader>
        <CardContent className="flex flex-col gap-3">
          <div className="flex items-baseline justify-between text-sm">
            <div className="font-mono" data-testid="freezer-weight">
              {total.toFixed(1)} / {capacity.toFixed(0)} lbs
            </div>
            <div className="text-muted-foreground" data-testid="freezer-fill">
              {meter.percentText}% full · {summary?.total_packages ?? 0} packages
            </div>
          </div>
          <div className="h-3 w-full overflow-hidden rounded-full bg-muted">
            <div
              data-testid="freezer-meter"
              data-tone={meter.tone}
              className={mergeClassNames('h-full rounded-full transition-[width] duration-500', barTone[meter.tone])}
              style={{ width: meter.width }}
            />
          </div>
          {items.length > 0 ? (
            <div className="flex flex-wrap gap-2" data-testid="freezer-sources">
              {weightBySource(items).map(({ source, lbs }) => (
                <span key={source} className="rounded-full border px-3 py-1 text-xs">
                  {labelOf(freezerSourceLabels, source)} {lbs.toFixed(1)} lbs
                </span>
              ))}
            </div>
          ) : null}
        </CardContent>
      </Card>

      <div className="grid grid-cols-3 gap-4">
        <StatCard label="Items tracked" value={items.length} />
        <StatCard
          label="9–12 months old"
          value={caution}
          flag={caution > 0 ? <TriangleAlert className="size-5 text-yellow-500" aria-hidden="true" /> : null}
        />
        <StatCard
          label="Over 12 months"
          value={old}
          flag={old > 0 ? <TriangleAlert className="size-5 text-destructive" aria-hidden="true" /> : null}
        />
      </div>

      <TableCard testId="freezer-table">
        <HeaderRow>
          <HeaderCell className="px-3">Cut</HeaderCell>
          <HeaderCell className="px-3">Source</HeaderCell>
          <HeaderCell right className="px-3">
            Weight
          </HeaderCell>
          <HeaderCell right className="px-3">
            Pkgs
          </HeaderCell>
          <HeaderCell right className="px-3">
            Frozen
          </HeaderCell>
          <HeaderCell className="px-3">Age</HeaderCell>
          <ActionsHeaderCell />
        </HeaderRow>
        <tbody>
          {items.length === 0 ? (
            <EmptyRow columns={7}>Freezer is empty — add your first cut.</EmptyRow>
          ) : (
            <WindowedRows
              rows={items}
              columns={7}
              renderRow={(item, measure) => (
                <tr key={item.id} {...measure} className="border-t hover:bg-accent">
                  <td className="px-3 py-2">{item.cut}</td>
                  <td className="px-3 py-2">
                    {labelOf(freezerSourceLabels, item.source)}
                    {item.source_name !== '' ? <span className="text-muted-foreground"> — {item.source_name}</span> : null}
                  </td>
                  <td className="px-3 py-2 text-right font-mono">{item.weight_lbs.toFixed(1)} lbs</td>
                  <td className="px-3 py-2 text-right font-mono">{item.package_count}</td>
                  <td className="px-3 py-2 text-right font-mono text-muted-foreground">{item.date_frozen ?? '—'}</td>
                  <td className="px-3 py-2">
                    {item.age_months !== null ? (
                      <Badge variant="outline" className={ageTone(item.age_warning)}>
                        {item.age_months.toFixed(1)} mo
                      </Badge>
                    ) : null}
                  </td>
                  <EditCell name={item.cut} onEdit={() => setItemDialog({ editing: item })} />
                </tr>
              )}
            />
          )}
        </tbody>
      </TableCard>

      <FreezerItemDialog
        open={itemDialog !== null}
        editing={itemDialog?.editing ?? null}
        onClose={() => setItemDialog(null)}
      />
      <FreezerCapacityDialog
        open={capacityOpen}
        onClose={() => setCapacityOpen(false)}
        capacity={capacityField}
        onCapacityChange={setCapacityField}
      />
    </div>
  );
}
