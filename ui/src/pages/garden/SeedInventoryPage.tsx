import { useQuery } from '@tanstack/react-query';
import { FlaskConical, Plus, TriangleAlert } from 'lucide-react';
import { type ReactNode, useState } from 'react';

import { confirmed } from '../../lib/confirmed';
import { cropsQuery } from '../../lib/queries/garden';
import { seedsQuery } from '../../lib/queries/seed';
import type { Crop, SeedPacket } from '../../lib/shapes';
import { usePageWrite } from '../../lib/usePageWrite';
import { Badge } from '../../widgets/Badge';
import { Button } from '../../widgets/Button';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { Input } from '../../widgets/fields';
import { ActionsHeaderCell, EmptyRow, HeaderCell, HeaderRow, RowActions } from '../../widgets/tableParts';
import { WindowedRows } from '../../widgets/WindowedRows';
import { PageTitle } from '../../widgets/PageTitle';
import { cautionBadge } from '../../widgets/caution';
import { cropTitle } from './plannerChoices';
import { packetsPassingFilter } from './seedFilter';
import { SeedPacketDialog } from './SeedPacketDialog';

const noCrops: Crop[] = [];
const noPackets: SeedPacket[] = [];

function Counter({ label, value, flag }: { label: string; value: number; flag?: ReactNode }) {
  return (
    <Card>
      <CardHeader>
        <CardDescription>{label}</CardDescription>
        <CardTitle className="flex items-center gap-2 text-2xl">
          {value}
          {flag}
        </CardTitle>
      </CardHeader>
    </Card>
  );
}

export function SeedInventoryPage() {
  const [filter, setFilter] = useState('');
  const [dialog, setDialog] = useState<{ open: boolean; packet: SeedPacket | null }>({ open: false, packet: null });
  const packets = useQuery(seedsQuery);
  const crops = useQuery(cropsQuery);
  const remove = usePageWrite('delete_seed_packet', (id: number) => ({ id }));

  const all = packets.data ?? noPackets;
  const cropList = crops.data ?? noCrops;
  const shown = packetsPassingFilter(all, filter);
  const low = all.filter((p) => p.is_low).length;
  const stale = all.filter((p) => p.is_stale).length;

  const askDelete = (p: SeedPacket) => {
    if (confirmed(`Remove ${cropTitle(p.crop_name, p.crop_variety)} packet?`)) remove.mutate(p.id);
  };

  return (
    <div className="mx-auto flex max-w-6xl flex-col gap-4 p-6">
      <PageTitle icon={FlaskConical} title="Seed Inventory">
        <Button
          size="sm"
          className="ml-auto"
          disabled={cropList.length === 0}
          onClick={() => setDialog({ open: true, packet: null })}
        >
          <Plus className="size-4" />
          Add packet
        </Button>
      </PageTitle>

      {crops.isSuccess && cropList.length === 0 ? (
        <Card>
          <CardHeader>
            <CardTitle>No crops in the catalog yet</CardTitle>
            <CardDescription>Add crops from Garden Planning before tracking seed packets for them.</CardDescription>
          </CardHeader>
        </Card>
      ) : null}

      <div className="grid gap-4 sm:grid-cols-3">
        <Counter label="Packets" value={all.length} />
        <Counter
          label="Out of stock"
          value={low}
          flag={low > 0 ? <TriangleAlert className="size-5 text-destructive" aria-hidden="true" /> : null}
        />
        <Counter
          label="Older than 3 yrs"
          value={stale}
          flag={stale > 0 ? <TriangleAlert className="size-5 text-yellow-500" aria-hidden="true" /> : null}
        />
      </div>

      <Input
        className="max-w-sm"
        placeholder="Filter by crop, variety, or source…"
        value={filter}
        onChange={(e) => setFilter(e.target.value)}
      />

      <Card>
        <CardContent className="overflow-x-auto pt-6">
          <table className="w-full text-sm" data-testid="seed-table">
            <HeaderRow>
              <HeaderCell>Crop</HeaderCell>
              <HeaderCell>Variety</HeaderCell>
              <HeaderCell>Source</HeaderCell>
              <HeaderCell right>Qty</HeaderCell>
              <HeaderCell right>Age</HeaderCell>
              <HeaderCell className="pl-4">Flags</HeaderCell>
              <ActionsHeaderCell />
            </HeaderRow>
            <tbody>
              {shown.length === 0 && packets.isSuccess ? (
                <EmptyRow columns={7}>
                  {all.length === 0 ? 'No seed packets tracked yet.' : 'No packets match the filter.'}
                </EmptyRow>
              ) : (
                <WindowedRows
                  rows={shown}
                  columns={7}
                  renderRow={(p, measure) => (
                    <tr key={p.id} {...measure} className="border-b last:border-0">
                      <td className="py-2">{p.crop_name}</td>
                      <td className="py-2">{p.crop_variety || '—'}</td>
                      <td className="py-2">{p.source || '—'}</td>
                      <td className="py-2 text-right font-mono">
                        {p.quantity_remaining} {p.quantity_unit}
                      </td>
                      <td className="py-2 text-right font-mono">
                        {p.age_years === null ? '—' : `${p.age_years.toFixed(1)} yr`}
                      </td>
                      <td className="py-2 pl-4">
                        <span className="flex gap-1">
                          {p.is_low ? (
                            <Badge variant="outline" className="border-destructive text-destructive">
                              Out
                            </Badge>
                          ) : null}
                          {p.is_stale ? (
                            <Badge variant="outline" className={cautionBadge}>
                              Germ test
                            </Badge>
                          ) : null}
                        </span>
                      </td>
                      <RowActions
                        name={`packet of ${cropTitle(p.crop_name, p.crop_variety)}`}
                        onEdit={() => setDialog({ open: true, packet: p })} onDelete={() => askDelete(p)} />
                    </tr>
                  )}
                />
              )}
            </tbody>
          </table>
        </CardContent>
      </Card>

      <SeedPacketDialog
        open={dialog.open}
        packet={dialog.packet}
        crops={cropList}
        onClose={() => setDialog((d) => ({ ...d, open: false }))}
      />
    </div>
  );
}
