import { useQuery } from '@tanstack/react-query';
import { Flower } from 'lucide-react';
import { useMemo, useState } from 'react';
import { Bar, BarChart, CartesianGrid, Legend, Line, LineChart, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';

import { axisTick, gridColor, gridDash, legendStyle, tooltipStyle } from '../../lib/chartStyle';
import { deleteGarlicRecord } from '../../lib/commands/garlic';
import { bedsQuery } from '../../lib/queries/garden';
import { garlicRecordsQuery, garlicSummariesQuery } from '../../lib/queries/garlic';
import type { GarlicRecord } from '../../lib/shapes';
import { usePageWrite } from '../../lib/usePageWrite';
import { Badge } from '../../widgets/Badge';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { EmptyRow, HeaderCell, HeaderRow, RowActions } from '../../widgets/tableParts';
import { AddButton, PageTitle } from '../../widgets/PageTitle';
import { garlicGradeColors, garlicGrades, garlicVarietyColor, gradeBars, gradeOrder, harvestByYear } from './garlicCharts';
import { GarlicRecordDialog } from './GarlicRecordDialog';

const noRecords: GarlicRecord[] = [];

function Dot({ color }: { color: string }) {
  return <span className="inline-block size-2.5 shrink-0 rounded-full" style={{ backgroundColor: color }} />;
}

function SummaryRow({ label, value }: { label: string; value: string }) {
  return (
    <div className="flex justify-between text-sm">
      <span className="text-muted-foreground">{label}</span>
      <span className="font-mono">{value}</span>
    </div>
  );
}

export function GarlicPage() {
  const [dialog, setDialog] = useState<{ open: boolean; record: GarlicRecord | null }>({ open: false, record: null });
  const records = useQuery(garlicRecordsQuery);
  const summaries = useQuery(garlicSummariesQuery);
  const beds = useQuery(bedsQuery);
  const remove = usePageWrite('delete_garlic_record', deleteGarlicRecord);

  const list = records.data ?? noRecords;
  const byYear = useMemo(() => harvestByYear(list), [list]);
  const bars = useMemo(() => gradeBars(list), [list]);

  const askDelete = (r: GarlicRecord) => {
    if (window.confirm(`Delete ${r.year} ${r.variety} record?`)) remove.mutate(r.id);
  };

  return (
    <div className="mx-auto flex max-w-7xl flex-col gap-4 p-6">
      <PageTitle icon={Flower} title="Garlic Bed Tracker">
        <Badge variant="muted">Flagship crop</Badge>
        <AddButton onClick={() => setDialog({ open: true, record: null })}>New record</AddButton>
      </PageTitle>

      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-3">
        {(summaries.data ?? []).map((s) => (
          <Card key={s.variety} data-testid="garlic-summary">
            <CardHeader>
              <CardTitle className="flex items-center gap-2">
                <Dot color={garlicVarietyColor(s.variety)} />
                {s.variety}
              </CardTitle>
              <CardDescription>
                {s.years_grown} {s.years_grown === 1 ? 'year' : 'years'} tracked
              </CardDescription>
            </CardHeader>
            <CardContent className="flex flex-col gap-1">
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
                <ResponsiveContainer width="100%" height="100%">
                  <LineChart data={byYear.points}>
                    <CartesianGrid strokeDasharray={gridDash} stroke={gridColor} />
                    <XAxis dataKey="year" interval={0} tick={axisTick} />
                    <YAxis tick={axisTick} label={{ value: 'lbs', angle: -90, position: 'insideLeft' }} />
                    <Tooltip contentStyle={tooltipStyle} />
                    <Legend wrapperStyle={legendStyle} />
                    {byYear.varieties.map((variety) => (
                      <Line
                        key={variety}
                        type="monotone"
                        name={variety}
                        dataKey={(point: (typeof byYear.points)[number]) => point.lbs[variety] ?? null}
                        stroke={garlicVarietyColor(variety)}
                        strokeWidth={2}
                        dot={{ r: 4 }}
                        connectNulls
                        isAnimationActive={false}
                      />
                    ))}
                  </LineChart>
                </ResponsiveContainer>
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
                <ResponsiveContainer width="100%" height="100%">
                  <BarChart data={bars}>
                    <CartesianGrid strokeDasharray={gridDash} stroke={gridColor} />
                    {/* Every record's name, slanted so that long ones do not run into each other. */}
                    <XAxis dataKey="label" interval={0} tick={{ fontSize: 11 }} angle={-30} textAnchor="end" height={80} />
                    <YAxis tick={axisTick} />
                    <Tooltip contentStyle={tooltipStyle} />
                    <Legend itemSorter={gradeOrder} wrapperStyle={legendStyle} />
                    {garlicGrades.map((grade) => (
                      <Bar key={grade} dataKey={grade} stackId="grades" fill={garlicGradeColors[grade]} isAnimationActive={false} />
                    ))}
                  </BarChart>
                </ResponsiveContainer>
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
              <th className="py-2" />
            </HeaderRow>
            <tbody>
              {list.length === 0 && !records.isLoading ? (
                <EmptyRow columns={8}>No records yet.</EmptyRow>
              ) : (
                list.map((r) => (
                  <tr key={r.id} className="border-b last:border-0">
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
                    <RowActions onEdit={() => setDialog({ open: true, record: r })} onDelete={() => askDelete(r)} />
                  </tr>
                ))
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
