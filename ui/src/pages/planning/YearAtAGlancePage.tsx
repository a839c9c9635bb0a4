import { useQuery } from '@tanstack/react-query';
import { Grid3x3 } from 'lucide-react';
import { useMemo, useState } from 'react';

import { yearAtAGlanceQuery } from '../../lib/queries/planning';
import { Card, CardDescription, CardHeader, CardScrollContent, CardTitle } from '../../widgets/Card';
import { PageTitle } from '../../widgets/PageTitle';
import { WindowedRows } from '../../widgets/WindowedRows';
import { YearStepper } from '../../widgets/YearStepper';
import { currentYear } from './currentYear';
import { heatMapGroups, heatMapMonthLabels, heatOpacity } from './heatMap';

export function YearAtAGlancePage() {
  const [year, setYear] = useState(currentYear);
  const glance = useQuery(yearAtAGlanceQuery(year));
  const groups = useMemo(() => heatMapGroups(glance.data?.rows ?? []), [glance.data]);
  // Each group's caption line, then its rows, as one list that the table draws a window of.
  const lines = useMemo(
    () =>
      groups.flatMap((group) => [
        { group, row: undefined, index: -1 },
        ...group.rows.map((row, index) => ({ group, row, index })),
      ]),
    [groups],
  );

  let content;
  if (glance.isLoading) {
    content = <p className="p-6 text-sm text-muted-foreground">Loading…</p>;
  } else if (groups.length === 0) {
    content = (
      <p className="p-10 text-center text-sm text-muted-foreground">
        {`No data for ${year}. Add plantings, goals, or seasonal tasks to populate the view.`}
      </p>
    );
  } else {
    content = (
      <table className="w-full table-fixed border-collapse text-xs" data-testid="heat-map">
        <thead>
          <tr className="bg-muted tracking-wider text-muted-foreground uppercase">
            <th className="sticky left-0 w-48 bg-muted px-3 py-2 text-left font-medium">Row</th>
            {heatMapMonthLabels.map((m) => (
              <th key={m} className="px-1 py-2 text-center font-medium">
                {m}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          <WindowedRows
            rows={lines}
            columns={13}
            estimate={33}
            renderRow={(line, measure) =>
              line.row === undefined ? (
                <tr key={line.group.kind} {...measure}>
                  <td colSpan={13} className="bg-accent/40 px-3 py-1 text-sm font-bold text-muted-foreground uppercase">
                    {line.group.caption}
                  </td>
                </tr>
              ) : (
                <tr key={`${line.group.kind}-${line.row.label}-${line.index}`} {...measure} className="border-t" data-testid="heat-row">
                  <td className="sticky left-0 max-w-56 bg-background px-3 py-1 font-medium">
                    <span className="flex items-center gap-2">
                      <span className="size-2 shrink-0 rounded-full" style={{ backgroundColor: line.row.color }} />
                      <span className="truncate">{line.row.label}</span>
                    </span>
                  </td>
                  {line.row.months.map((value, m) => (
                    <td key={m} className="px-1 py-1">
                      <div
                        className="h-6 rounded"
                        data-testid="heat-cell"
                        title={value > 0 ? `${heatMapMonthLabels[m]} ${year}: ${value.toFixed(1)}` : undefined}
                        style={{ backgroundColor: line.row.color, opacity: heatOpacity(value, line.group.maximum) }}
                      />
                    </td>
                  ))}
                </tr>
              )
            }
          />
        </tbody>
      </table>
    );
  }

  return (
    <div className="mx-auto flex max-w-[80rem] flex-col gap-4 p-8">
      <PageTitle icon={Grid3x3} title="Year at a Glance">
        <div className="ml-auto">
          <YearStepper year={year} onChange={setYear} testId="glance-year" />
        </div>
      </PageTitle>
      <Card>
        <CardHeader>
          <CardTitle>12-month activity heat map</CardTitle>
          <CardDescription>
            {'One row per crop, garlic variety, goal, or season. Cell intensity shows how active that row is in each month.'}
          </CardDescription>
        </CardHeader>
        <CardScrollContent className="p-0" label="12-month activity heat map">
          {content}
        </CardScrollContent>
      </Card>
      <p className="text-xs text-muted-foreground">
        {
          "Crops: days-of-activity per month across seed-start→harvest. Goals: progress% spiked in target month. Seasonal: completion percent across the season's 3 months. Garlic: harvest weight spiked into planting/harvest months."
        }
      </p>
    </div>
  );
}
