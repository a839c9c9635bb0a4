import { useQuery } from '@tanstack/react-query';
import { Package } from 'lucide-react';
import { useMemo, useState } from 'react';
import {
  Bar,
  BarChart,
  CartesianGrid,
  Cell,
  Legend,
  Pie,
  PieChart,
  type PieLabelRenderProps,
  ResponsiveContainer,
  Text,
  type TextProps,
  Tooltip,
  XAxis,
  YAxis,
} from 'recharts';

import { axisTick, gridColor, gridDash, legendStyle, primaryColor, tooltipStyle } from '../../lib/chartStyle';
import { harvestRollupQuery } from '../../lib/queries/harvest';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { EmptyRow, HeaderCell, HeaderRow } from '../../widgets/tableParts';
import { PageTitle } from '../../widgets/PageTitle';
import { YearStepper } from '../../widgets/YearStepper';
import { cropRows, cropTotals, dispositionColor, harvestMonthLabels, monthCell, monthlySeries } from './harvestRollup';
import { pieLabelSpots, type PieSlice } from './pieLabelSpots';

// The year that was current when the page's script started; not read again later.
const startupYear = new Date().getFullYear();

/**
 * A crop's name on one line, cut short with an ellipsis when the axis is too narrow for it (its
 * tooltip shows it whole): wrapped onto two lines, long names would run into their neighbours.
 */
function CropTick({ payload, width, ...text }: TextProps & { payload?: { value: string } }) {
  return (
    <Text {...text} {...axisTick} width={Number(width) - 10} maxLines={1}>
      {payload?.value}
    </Text>
  );
}

const sliceFontSize = 11;

/** Draws each slice's name where `pieLabelSpots` puts it, in white on the slice's colour. */
function sliceNames(slices: readonly PieSlice[]) {
  let frame = '';
  let spots: ReturnType<typeof pieLabelSpots> = [];
  return ({ cx, cy, outerRadius, index }: PieLabelRenderProps) => {
    const shape = { cx: Number(cx), cy: Number(cy), radius: Number(outerRadius), fontSize: sliceFontSize };
    // The chart asks once per slice; the places are worked out once per size of the chart.
    if (JSON.stringify(shape) !== frame) [frame, spots] = [JSON.stringify(shape), pieLabelSpots(slices, shape)];
    const spot = spots[index];
    if (!spot) return null;
    return (
      <text
        className="recharts-pie-label-text"
        x={spot.x}
        y={spot.y}
        textAnchor="middle"
        dominantBaseline="central"
        fill="#fff"
        fontSize={sliceFontSize}
      >
        {slices[index].name}
      </text>
    );
  };
}

export function MonthlyHarvestPage() {
  const [year, setYear] = useState(startupYear);
  const { data: rollup } = useQuery(harvestRollupQuery(year));

  const series = useMemo(() => monthlySeries(rollup), [rollup]);
  const totals = useMemo(() => cropTotals(rollup?.cells ?? []), [rollup]);
  const rows = useMemo(() => cropRows(rollup?.cells ?? []), [rollup]);
  const dispositions = useMemo(
    () => (rollup?.totals_by_disposition ?? []).map(([name, value]) => ({ name, value })),
    [rollup],
  );
  const sliceName = useMemo(() => sliceNames(dispositions), [dispositions]);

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
            <ResponsiveContainer width="100%" height="100%">
              <BarChart data={series}>
                <CartesianGrid strokeDasharray={gridDash} stroke={gridColor} />
                <XAxis dataKey="month" interval={0} tick={axisTick} />
                <YAxis tick={axisTick} />
                <Tooltip contentStyle={tooltipStyle} />
                <Bar dataKey="total" fill={primaryColor} radius={[4, 4, 0, 0]} isAnimationActive={false} />
              </BarChart>
            </ResponsiveContainer>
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
              <ResponsiveContainer width="100%" height="100%">
                <PieChart>
                  <Pie
                    data={dispositions}
                    dataKey="value"
                    nameKey="name"
                    cx="50%"
                    cy="50%"
                    outerRadius={70}
                    label={sliceName}
                    labelLine={false}
                    isAnimationActive={false}
                  >
                    {dispositions.map((d, i) => (
                      <Cell key={`${d.name}-${i}`} fill={dispositionColor(d.name)} />
                    ))}
                  </Pie>
                  <Tooltip contentStyle={tooltipStyle} />
                  <Legend itemSorter={null} wrapperStyle={legendStyle} />
                </PieChart>
              </ResponsiveContainer>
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
        <CardContent className="overflow-x-auto">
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
                rows.map((row) => (
                  <tr key={row.label} className="border-b last:border-0">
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
                ))
              )}
            </tbody>
          </table>
        </CardContent>
      </Card>

      {totals.length > 0 ? (
        <Card>
          <CardHeader>
            <CardTitle>Top crops by total harvest</CardTitle>
          </CardHeader>
          <CardContent>
            <div className="h-56">
            <ResponsiveContainer width="100%" height="100%">
              <BarChart data={totals.slice(0, 10)} layout="vertical">
                <CartesianGrid strokeDasharray={gridDash} stroke={gridColor} />
                <XAxis type="number" tick={axisTick} />
                <YAxis type="category" dataKey="label" width={140} interval={0} tick={<CropTick />} />
                <Tooltip contentStyle={tooltipStyle} />
                <Bar dataKey="total" fill={primaryColor} radius={[0, 4, 4, 0]} isAnimationActive={false} />
              </BarChart>
            </ResponsiveContainer>
            </div>
          </CardContent>
        </Card>
      ) : null}
    </div>
  );
}
