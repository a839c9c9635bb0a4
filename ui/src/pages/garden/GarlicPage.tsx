import { useQuery } from '@tanstack/react-query';
import { Flower } from 'lucide-react';
import { memo, useCallback, useMemo, useState } from 'react';

import { confirmed } from '../../lib/confirmed';
import { bedsQuery } from '../../lib/queries/garden';
import { garlicRecordsQuery, garlicSummariesQuery } from '../../lib/queries/garlic';
import type { GarlicRecord } from '../../lib/shapes';
import { usePageWrite } from '../../lib/usePageWrite';
import { Badge } from '../../widgets/Badge';
import { CategoryChart, type ChartSeries } from '../../widgets/charts/CategoryChart';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { ActionsHeaderCell, EmptyRow, HeaderCell, HeaderRow, RowActions } from '../../widgets/tableParts';
import { AddButton, PageTitle } from '../../widgets/PageTitle';
import { type RowMeasure, WindowedRows } from '../../widgets/WindowedRows';
import { garlicGradeColors, garlicGrades, garlicVarietyColor, type GradeBar, gradeBars, harvestByYear, type YearPoint } from './garlicCharts';
import { GarlicRecordDialog } from './GarlicRecordDialog';

const noRecords: GarlicRecord[] = [];
const yearOf = (point: YearPoint) => String(point.year);
const recordOf = (bar: GradeBar) => bar.label;
// The grades stack from the smallest up, and the legend names them in that order.
const gradeSeries: ChartSeries<GradeBar>[] = garlicGrades.map((grade) => ({
  name: grade,
  color: garlicGradeColors[grade],
  value: (bar) => bar[grade],
}));
// Every record's name, slanted so that long ones do not run into each other.
const recordAxis = { fontSize: 11, angle: -30, size: 80 };

function Dot({ color }: { color: string }) {
  return <span className="inline-block size-2.5 shrink-0 rounded-full" style={{ backgroundColor: color }} />;
}

function SummaryRow({ label, value }: { label: string; value: string }) {
  return (
    <div className="flex flex-wrap justify-between gap-x-1 text-sm">
      <span className="whitespace-nowrap text-muted-foreground">{label}</span>
      <span className="ml-auto font-mono whitespace-nowrap">{value}</span>
    </div>
  );
}

// A record's row keeps its drawing while the page's other reads (summaries, beds) come in.
const RecordRow = memo(function RecordRow({
  record: r,
  measureRef,
  index,
  onEdit,
  onDelete,
}: {
  record: GarlicRecord;
  measureRef: RowMeasure['ref'];
  index: RowMeasure['data-index'];
  onEdit: (record: GarlicRecord) => void;
  onDelete: (record: GarlicRecord) => void;
}) {
  return (
    <tr ref={measureRef} data-index={index} className="border-b last:border-0">
      <td className="py-2">{r.year}</td>
      <td className="py-2">
        <span className="flex items-center gap-2">
          <Dot color={garlicVarietyColor(r.variety)} />
          {r.variety}
        </span>
      </td>
      <td className="py-2">{r.bed_name ?? '—'}</td>
      <td className="py-2 text-right font-mono">{r.cloves_planted}</td>
      <td className="py-2 text-right font-mono">{r.harvest_weight_lbs.toFixed(1)}</td>
      <td className="py-2 text-right font-mono">{r.cured_weight_lbs.toFixed(1)}</td>
      <td className="py-2 text-right font-mono">{r.replant_cloves}</td>
      <RowActions name={`record of ${r.variety}, ${r.year}`} onEdit={() => onEdit(r)} onDelete={() => onDelete(r)} />
    </tr>
  );
});

export function GarlicPage() {
  const [dialog, setDialog] = useState<{ open: boolean; record: GarlicRecord | null }>({ open: false, record: null });
  const records = useQuery(garlicRecordsQuery);
  const summaries = useQuery(garlicSummariesQuery);
  const beds = useQuery(bedsQuery);
  const { mutate: removeRecord } = usePageWrite('delete_garlic_record', (id: number) => ({ id }));

  const list = records.data ?? noRecords;
  const byYear = useMemo(() => harvestByYear(list), [list]);
  // A variety without a record in a year has no point there: its line bridges the year.
  const varietySeries = useMemo(
    (): ChartSeries<YearPoint>[] =>
      byYear.varieties.map((variety) => ({
        name: variety,
        color: garlicVarietyColor(variety),
        value: (point) => point.lbs[variety] ?? null,
      })),
    [byYear],
  );
  const bars = useMemo(() => gradeBars(list), [list]);

  const edit = useCallback((record: GarlicRecord) => setDialog({ open: true, record }), []);
  const askDelete = useCallback(
    (r: GarlicRecord) => {
      if (confirmed(`Delete ${r.year} ${r.variety} record?`)) removeRecord(r.id);
    },
    [removeRecord],
  );

  return (
    <div className="mx-auto flex max-w-7xl flex-col gap-4 p-6">
      <PageTitle icon={Flower} title="Garlic Bed Tracker">
        <Badge variant="muted">Flagship crop</Badge>
        <AddButton onClick={() => setDialog({ open: true, record: null })}>New record</AddButton>
      </PageTitle>

      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-3">
        {(summaries.data ?? []).map((s) => (
          // Three cards in 1024 px leave 179 px inside the cards' usual padding, short of "Best year"
          // beside its value (188 px).
          <Card key={s.variety} data-testid="garlic-summary">
            <CardHeader className="px-4">
              <CardTitle className="flex items-center gap-2">
                <Dot color={garlicVarietyColor(s.variety)} />
                {s.variety}
              </CardTitle>
              <CardDescription>
                {s.years_grown} {s.years_grown === 1 ? 'year' : 'years'} tracked
              </CardDescription>
            </CardHeader>
            <CardContent className="flex flex-col gap-1 px-4">
              <SummaryRow label="Total harvest" value={`${s.total_harvest_lbs.toFixed(1)} lbs`} />
              <SummaryRow label="Avg / year" value={`${s.avg_lbs_per_year.toFixed(1)} lbs`} />
              <SummaryRow label="Best year" value={`${s.best_year ?? '—'} · ${s.best_year_lbs.toFixed(1)} lbs`} />
            </CardContent>
          </Card>
        ))}
        {summaries.isSuccess && summaries.data.length === 0 ? (
          <div className="col-span-full rounded-xl border border-dashed p-6 text-center text-sm text-muted-foreground">
            Add your first garlic record to start tracking year-over-year yield.
          </div>
        ) : null}
      </div>

      {list.length > 0 ? (
        <>
          <Card>
            <CardHeader>
              <CardTitle>Harvest weight · year over year</CardTitle>
              <CardDescription>Total harvested lbs per variety</CardDescription>
            </CardHeader>
            <CardContent>
              <div className="h-72" data-testid="garlic-line-chart">
                <CategoryChart kind="lines" data={byYear.points} label={yearOf} series={varietySeries} legend valueAxisLabel="lbs" />
              </div>
            </CardContent>
          </Card>
          <Card>
            <CardHeader>
              <CardTitle>Size grade distribution</CardTitle>
              <CardDescription>Bulb grade counts per record</CardDescription>
            </CardHeader>
            <CardContent>
              <div className="h-64" data-testid="garlic-grade-chart">
                <CategoryChart
                  kind="bars"
                  stacked
                  data={bars}
                  label={recordOf}
                  series={gradeSeries}
                  legend
                  categoryAxis={recordAxis}
                />
              </div>
            </CardContent>
          </Card>
        </>
      ) : null}

      <Card>
        <CardHeader>
          <CardTitle>All records</CardTitle>
        </CardHeader>
        <CardContent className="overflow-x-auto">
          <table className="w-full text-sm" data-testid="garlic-table">
            <HeaderRow>
              <HeaderCell>Year</HeaderCell>
              <HeaderCell>Variety</HeaderCell>
              <HeaderCell>Bed</HeaderCell>
              <HeaderCell right>Cloves</HeaderCell>
              <HeaderCell right>Harvest lbs</HeaderCell>
              <HeaderCell right>Cured lbs</HeaderCell>
              <HeaderCell right>Replant</HeaderCell>
              <ActionsHeaderCell />
            </HeaderRow>
            <tbody>
              {list.length === 0 && !records.isLoading ? (
                <EmptyRow columns={8}>No records yet.</EmptyRow>
              ) : (
                // Thirty years of records make a table far below the charts: only its rows near the
                // view are drawn.
                <WindowedRows
                  rows={list}
                  columns={8}
                  renderRow={(r, measure) => (
                    <RecordRow key={r.id} record={r} measureRef={measure.ref} index={measure['data-index']} onEdit={edit} onDelete={askDelete} />
                  )}
                />
              )}
            </tbody>
          </table>
        </CardContent>
      </Card>

      <GarlicRecordDialog
        open={dialog.open}
        record={dialog.record}
        beds={beds.data ?? []}
        onClose={() => setDialog((d) => ({ ...d, open: false }))}
      />
    </div>
  );
}
