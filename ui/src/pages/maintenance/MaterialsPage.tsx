import { useQuery } from '@tanstack/react-query';
import { Ruler } from 'lucide-react';
import { useState } from 'react';

import { maintenanceMaterialsQuery } from '../../lib/queries/maintenance';
import type { MaintenanceMaterial } from '../../lib/shapes';
import { Badge } from '../../widgets/Badge';
import { Input } from '../../widgets/fields';
import { ActionsHeaderCell, EditCell, EmptyRow, HeaderCell, HeaderRow, TableCard } from '../../widgets/tableParts';
import { WindowedRows } from '../../widgets/WindowedRows';
import { AddButton, PageTitle } from '../../widgets/PageTitle';
import { FilterChip } from '../../widgets/FilterChip';
import { MaterialDialog } from './MaterialDialog';
import { materialsPassingFilters } from './materialFilter';
import { materialTypeLabel, materialTypes } from './vocabulary';

const noMaterials: MaintenanceMaterial[] = [];

export function MaterialsPage() {
  const [type, setType] = useState('all');
  const [search, setSearch] = useState('');
  const [dialog, setDialog] = useState<{ editing: MaintenanceMaterial | null } | null>(null);

  const materials = useQuery(maintenanceMaterialsQuery);
  const all = materials.data ?? noMaterials;
  const shown = materialsPassingFilters(all, type, search);

  return (
    <div className="mx-auto flex max-w-[80rem] flex-col gap-4 p-6 xl:p-8">
      <PageTitle icon={Ruler} title="Materials & Supplies">
        <AddButton onClick={() => setDialog({ editing: null })}>Add item</AddButton>
      </PageTitle>

      <div className="flex flex-wrap items-center gap-2">
        <FilterChip selected={type === 'all'} onClick={() => setType('all')}>
          All
        </FilterChip>
        {materialTypes.map((t) => (
          <FilterChip key={t.value} selected={type === t.value} onClick={() => setType(t.value)}>
            {t.label}
          </FilterChip>
        ))}
        <Input
          className="ml-auto w-full max-w-md"
          placeholder="Search by name / brand / color / SKU / vendor / room…"
          value={search}
          onChange={(e) => setSearch(e.target.value)}
        />
      </div>

      {/* Narrower cells and page padding below 1280 px let the table fit 1024 px, where the sticky
          actions column would otherwise lie over the Project column. */}
      <TableCard testId="material-table">
        <HeaderRow className="bg-muted uppercase">
          <HeaderCell className="px-2 xl:px-3">Item</HeaderCell>
          <HeaderCell className="px-2 xl:px-3">Type</HeaderCell>
          <HeaderCell className="px-2 xl:px-3">Brand</HeaderCell>
          <HeaderCell className="px-2 xl:px-3">Color / spec</HeaderCell>
          <HeaderCell className="px-2 xl:px-3">Location</HeaderCell>
          <HeaderCell className="px-2 xl:px-3">Vendor</HeaderCell>
          <HeaderCell right className="px-2 xl:px-3">
            Purchased
          </HeaderCell>
          <HeaderCell className="px-2 xl:px-3">Project</HeaderCell>
          <ActionsHeaderCell />
        </HeaderRow>
        <tbody>
          {shown.length === 0 ? (
            <EmptyRow columns={9}>
              {all.length === 0
                ? 'No materials tracked yet — track paint colors, part numbers, filter specs.'
                : 'No items match these filters.'}
            </EmptyRow>
          ) : (
            <WindowedRows
              rows={shown}
              columns={9}
              // A row holds a name over its SKU, and the longer texts wrap: 73 px at the usual width.
              estimate={73}
              renderRow={(m, measure) => (
                <tr key={m.id} {...measure} className="border-t hover:bg-accent">
                  <td className="px-2 xl:px-3 py-2">
                    <div>{m.name}</div>
                    {m.sku !== '' ? <div className="text-xs text-muted-foreground">SKU: {m.sku}</div> : null}
                  </td>
                  <td className="px-2 xl:px-3 py-2">
                    <Badge variant="muted">{materialTypeLabel(m.type)}</Badge>
                  </td>
                  <td className="px-2 xl:px-3 py-2">{m.brand || '—'}</td>
                  <td className="px-2 xl:px-3 py-2">{m.color_or_spec || '—'}</td>
                  <td className="px-2 xl:px-3 py-2">{m.location_used || '—'}</td>
                  <td className="px-2 xl:px-3 py-2">{m.vendor || '—'}</td>
                  <td className="px-2 xl:px-3 py-2 text-right font-mono">{m.purchase_date ?? '—'}</td>
                  <td className="px-2 xl:px-3 py-2">{m.project_title ?? '—'}</td>
                  <EditCell name={m.name} onEdit={() => setDialog({ editing: m })} />
                </tr>
              )}
            />
          )}
        </tbody>
      </TableCard>

      <MaterialDialog open={dialog !== null} editing={dialog?.editing ?? null} onClose={() => setDialog(null)} />
    </div>
  );
}
