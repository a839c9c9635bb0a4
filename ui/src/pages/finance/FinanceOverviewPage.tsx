import { useQuery } from '@tanstack/react-query';
import { DollarSign, Filter, TrendingUp } from 'lucide-react';
import { useMemo, useState } from 'react';

import { mergeClassNames } from '../../lib/classNames';
import { ytdOverviewQuery } from '../../lib/queries/finance';
import { Badge } from '../../widgets/Badge';
import { tonedTextClass, tonedTextStyle } from '../../widgets/tonedText';
import { CategoryChart, type ChartSeries } from '../../widgets/charts/CategoryChart';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { ErrorLine } from '../../widgets/ErrorLine';
import { FilterChip } from '../../widgets/FilterChip';
import { PageTitle } from '../../widgets/PageTitle';
import { YearStepper } from '../../widgets/YearStepper';
import { CategoryDot } from './CategoryDot';
import { buildMonthlySeries, chipCategories, type MonthPoint, netFigure, wholeDollars } from './overviewFigures';
import { categoryColor, categoryLabel, dollars2, knownCategoryColor, overviewStartYear } from './vocabulary';

const money2 = (value: number) => `$${dollars2(value)}`;
const monthOf = (point: MonthPoint) => point.label;
type CategoryTotal = { category: string; label: string; total: number };
const categoryOf = (total: CategoryTotal) => total.label;
const totalColor = (total: CategoryTotal) => categoryColor(total.category);
const totalSeries: ChartSeries<CategoryTotal>[] = [{ name: 'total', color: '#64748b', value: (total) => total.total }];
const categoryAxis = { size: 130 };

function MoneyCard({ title, text, className }: { title: string; text: string; className?: string }) {
  return (
    <Card>
      <CardHeader className="pb-2">
        <CardTitle className="text-sm font-medium text-muted-foreground">{title}</CardTitle>
      </CardHeader>
      <CardContent className={mergeClassNames('text-3xl font-semibold', className)} data-testid={`stat-${title}`}>
        {text}
      </CardContent>
    </Card>
  );
}

export function FinanceOverviewPage() {
  const [year, setYear] = useState(overviewStartYear);
  const [selected, setSelected] = useState<string | null>(null);

  const { data: overview, error: readError } = useQuery(ytdOverviewQuery(year));
  const chips = useMemo(() => chipCategories(overview), [overview]);
  const series = useMemo(() => (overview ? buildMonthlySeries(overview) : []), [overview]);
  // A category without spending in a month is drawn there as 0.
  const areas = useMemo(
    (): ChartSeries<MonthPoint>[] =>
      chips
        .filter((c) => c.value !== 'income' && (selected === null || c.value === selected))
        .map((c) => ({ name: c.label, color: c.color, value: (point) => (point[c.value] as number | undefined) ?? 0 })),
    [chips, selected],
  );
  const topExpenses = (overview?.top_expenses_this_month ?? []).filter((e) => selected === null || e.category === selected);
  const totals = useMemo(
    (): CategoryTotal[] =>
      (overview?.category_totals ?? [])
        .filter(([category]) => selected === null || category === selected)
        .map(([category, total]) => ({ category, label: categoryLabel(category), total })),
    [overview, selected],
  );
  const net = netFigure(overview?.total_in ?? 0, overview?.total_out ?? 0);
  const toggle = (value: string) => setSelected((s) => (s === value ? null : value));

  return (
    <div className="mx-auto flex max-w-7xl flex-col gap-4 p-6">
      <PageTitle icon={TrendingUp} title="Monthly Financial Overview">
        <div className="ml-auto">
          <YearStepper year={year} onChange={setYear} testId="shown-year" />
        </div>
      </PageTitle>

      {/* A failed read shows its message, never totals of zero that look like a real year. */}
      <ErrorLine error={readError} />
      {readError ? null : (
        <div className="grid grid-cols-2 gap-4 xl:grid-cols-4">
          <MoneyCard title="Total in" text={`$${wholeDollars(overview?.total_in ?? 0)}`} className="text-primary" />
          <MoneyCard title="Total out" text={`$${wholeDollars(overview?.total_out ?? 0)}`} />
          <MoneyCard title="Net" text={`$${net.text}`} className={net.negative ? 'text-destructive' : 'text-primary'} />
          <MoneyCard title="Categories" text={String(chips.length)} />
        </div>
      )}

      <div className="flex flex-wrap items-center gap-2">
        <Filter className="size-4 text-muted-foreground" aria-hidden="true" />
        <FilterChip selected={selected === null} onClick={() => setSelected(null)}>
          All
        </FilterChip>
        {chips.map((c) => (
          <FilterChip key={c.value} selected={selected === c.value} onClick={() => toggle(c.value)}>
            <span className="inline-flex items-center gap-1.5">
              <CategoryDot color={c.color} />
              {c.label}
            </span>
          </FilterChip>
        ))}
      </div>

      <div className="grid gap-4 xl:grid-cols-3">
        <Card className="xl:col-span-2">
          <CardHeader>
            <CardTitle>Spending by category · {year}</CardTitle>
            <CardDescription>Stacked monthly totals (direction = out)</CardDescription>
          </CardHeader>
          <CardContent>
            <div className="h-[20rem]" data-testid="monthly-chart">
              <CategoryChart kind="areas" stacked data={series} label={monthOf} series={areas} format={money2} legend />
            </div>
          </CardContent>
        </Card>

        <Card>
          <CardHeader>
            <CardTitle>Top 5 this month</CardTitle>
            <CardDescription>Largest expenses in the current month</CardDescription>
          </CardHeader>
          <CardContent>
            {topExpenses.length === 0 ? (
              <p className="text-sm text-muted-foreground">No expenses yet.</p>
            ) : (
              <ul className="flex flex-col gap-3" data-testid="top-expenses">
                {topExpenses.map((e) => (
                  <li key={e.id} className="flex items-center gap-3">
                    <CategoryDot color={knownCategoryColor(e.category)} />
                    <div className="min-w-0 flex-1">
                      <div className="truncate text-sm">{e.description === '' ? <em>Untitled</em> : e.description}</div>
                      <div className="text-xs text-muted-foreground">
                        {e.date} · {categoryLabel(e.category)}
                      </div>
                    </div>
                    <span className="font-mono text-sm">${dollars2(e.amount)}</span>
                  </li>
                ))}
              </ul>
            )}
          </CardContent>
        </Card>
      </div>

      <Card>
        <CardHeader>
          <CardTitle>YTD totals by category</CardTitle>
          <CardDescription>Filtered: {selected === null ? 'All categories' : categoryLabel(selected)}</CardDescription>
        </CardHeader>
        <CardContent>
          <div className="relative h-[15rem]" data-testid="category-chart">
            <CategoryChart
              kind="bars"
              across
              data={totals}
              label={categoryOf}
              series={totalSeries}
              barColor={totalColor}
              barRadius={4}
              format={money2}
              categoryAxis={categoryAxis}
            />
            {totals.length === 0 ? (
              <p className="absolute inset-0 flex items-center justify-center text-sm text-muted-foreground">
                No data yet — record transactions under the Transactions tab.
              </p>
            ) : null}
          </div>
        </CardContent>
      </Card>

      {selected !== null ? (
        <div className="flex items-center gap-2 text-sm">
          Filtering by
          <Badge
            variant="outline"
            className={tonedTextClass}
            style={{ borderColor: categoryColor(selected), ...tonedTextStyle(categoryColor(selected)) }}
          >
            {categoryLabel(selected)}
          </Badge>
          <button type="button" className="underline" onClick={() => setSelected(null)}>
            Clear
          </button>
        </div>
      ) : null}

      <p className="flex items-center gap-1 text-xs text-muted-foreground">
        <DollarSign className="size-3" aria-hidden="true" />
        YTD overview loads the full year in one query. Click a category chip above to filter all three panels.
      </p>
    </div>
  );
}
