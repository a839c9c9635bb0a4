import { useQuery } from '@tanstack/react-query';
import { Package } from 'lucide-react';
import { useMemo, useState } from 'react';

import { harvestRollupQuery } from '../../lib/queries/harvest';
import { CategoryChart, type ChartSeries } from '../../widgets/charts/CategoryChart';
import { primaryColor } from '../../widgets/charts/chartStyle';
import { PieChart } from '../../widgets/charts/PieChart';
import { Card, CardContent, CardDescription, CardHeader, CardScrollContent, CardTitle } from '../../widgets/Card';
import { EmptyRow, HeaderCell, HeaderRow } from '../../widgets/tableParts';
import { WindowedRows } from '../../widgets/WindowedRows';
import { PageTitle } from '../../widgets/PageTitle';
import { YearStepper } from '../../widgets/YearStepper';
import { cropRows, cropTotals, dispositionColor, harvestMonthLabels, monthCell, monthlySeries } from './harvestRollup';

// The year that was current when the page's script started; not read again later.
const startupYear = new Date().getFullYear();

type Total = { total: number };
// Each bar's tooltip names its value "total".
const totalSeries: ChartSeries<Total>[] = [{ name: 'total', color: primaryColor, value: (row) => row.total }];
const monthOf = (point: { month: string }) => point.month;
const cropOf = (total: { label: string }) => total.label;
const cropAxis = { size: 140 };

export function MonthlyHarvestPage() {
  const [year, setYear] = useState(startupYear);
  const { data: rollup } = useQuery(harvestRollupQuery(year));

  const series = useMemo(() => monthlySeries(rollup), [rollup]);
  const totals = useMemo(() => cropTotals(rollup?.cells ?? []), [rollup]);
  const rows = useMemo(() => cropRows(rollup?.cells ?? []), [rollup]);
  const dispositions = useMemo(
    () => (rollup?.totals_by_disposition ?? []).map(([name, value]) => ({ name, value, color: dispositionColor(name) })),
    [rollup],
  );
  const topTen = useMemo(() => totals.slice(0, 10), [totals]);

  return (
    <div className="mx-auto flex max-w-7xl flex-col gap-4 p-6">
      <PageTitle icon={Package} title="Monthly Harvest Record">
        <div className="ml-auto">
          <YearStepper year={year} onChange={setYear} testId="harvest-year" />
        </div>
      </PageTitle>

      <div className="grid gap-4 md:grid-cols-3">
        <Card className="md:col-span-2">
          <CardHeader>
            <CardTitle>Monthly total harvest</CardTitle>
            <CardDescription>Sum of all harvest-event quantities per month</CardDescription>
          </CardHeader>
          <CardContent>
            <div className="h-56">
              <CategoryChart kind="bars" data={series} label={monthOf} series={totalSeries} barRadius={4} />
            </div>
          </CardContent>
        </Card>
        <Card>
          <CardHeader>
            <CardTitle>By disposition</CardTitle>
            <CardDescription>Where harvests went</CardDescription>
          </CardHeader>
          <CardContent>
            <div className="h-56">
              {dispositions.length === 0 ? (
                <div className="flex h-full items-center justify-center text-sm text-muted-foreground">No harvest data yet.</div>
              ) : (
                <PieChart slices={dispositions} radius={70} />
              )}
            </div>
          </CardContent>
        </Card>
      </div>

      <Card>
        <CardHeader>
          <CardTitle>Per-crop rollup</CardTitle>
          <CardDescription>Quantities per month per crop. Read across rows.</CardDescription>
        </CardHeader>
        <CardScrollContent label="Per-crop rollup">
          <table className="w-full text-sm">
            <HeaderRow className="uppercase">
              <HeaderCell className="pr-3">Crop</HeaderCell>
              {harvestMonthLabels.map((m) => (
                <HeaderCell key={m} right className="px-2">
                  {m}
                </HeaderCell>
              ))}
              <HeaderCell right className="pl-3">Total</HeaderCell>
            </HeaderRow>
            <tbody>
              {rows.length === 0 ? (
                <EmptyRow columns={14}>
                  No harvest records for {year} yet. Record harvests on plantings to build this view.
                </EmptyRow>
              ) : (
                <WindowedRows
                  rows={rows}
                  columns={14}
                  // A row of text without buttons.
                  estimate={37}
                  renderRow={(row, measure) => (
                    <tr key={row.label} {...measure} className="border-b last:border-0">
                      <td className="py-2 pr-3 whitespace-nowrap">{row.label}</td>
                      {row.amounts.map((amount, i) => (
                        <td key={i} className="px-2 py-2 text-right font-mono">
                          {monthCell(amount)}
                        </td>
                      ))}
                      <td className="py-2 pl-3 text-right font-mono">
                        {row.amounts.reduce((sum, a) => sum + a, 0).toFixed(1)}
                      </td>
                    </tr>
                  )}
                />
              )}
            </tbody>
          </table>
        </CardScrollContent>
      </Card>

      {totals.length > 0 ? (
        <Card>
          <CardHeader>
            <CardTitle>Top crops by total harvest</CardTitle>
          </CardHeader>
          <CardContent>
            <div className="h-56">
              <CategoryChart
                kind="bars"
                across
                data={topTen}
                label={cropOf}
                series={totalSeries}
                barRadius={4}
                categoryAxis={cropAxis}
              />
            </div>
          </CardContent>
        </Card>
      ) : null}
    </div>
  );
}
