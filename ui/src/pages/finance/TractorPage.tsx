import { useQuery } from '@tanstack/react-query';
import { Fuel, Plus, Tractor, TriangleAlert, Wrench } from 'lucide-react';
import type { ReactNode } from 'react';
import { useDeferredValue, useState } from 'react';

import { tractorServiceQuery, tractorSessionsQuery, tractorStatusQuery } from '../../lib/queries/finance';
import type { TractorService, TractorSession } from '../../lib/shapes';
import { Button } from '../../widgets/Button';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { mergeClassNames } from '../../lib/classNames';
import { PageTitle } from '../../widgets/PageTitle';
import { ErrorLine } from '../../widgets/ErrorLine';
import { ActionsHeaderCell, EditCell, EmptyRow, HeaderCell, HeaderRow } from '../../widgets/tableParts';
import { WindowedRows } from '../../widgets/WindowedRows';
import { milestoneOf } from './tractorMilestone';
import { TractorServiceDialog } from './TractorServiceDialog';
import { TractorSessionDialog } from './TractorSessionDialog';
import { dollars0, dollars2 } from './vocabulary';

const hours1 = (hours: number) => hours.toFixed(1);
const noSessions: TractorSession[] = [];
const noServices: TractorService[] = [];

function FigureCard({ title, icon, children }: { title: string; icon?: ReactNode; children: ReactNode }) {
  return (
    <Card>
      <CardHeader className="pb-2">
        <CardTitle className="flex items-center gap-1.5 text-sm font-medium text-muted-foreground">
          {icon}
          {title}
        </CardTitle>
      </CardHeader>
      <CardContent className="font-mono text-3xl font-semibold" data-testid={`stat-${title}`}>
        {children}
      </CardContent>
    </Card>
  );
}

export function TractorPage() {
  const [sessionDialog, setSessionDialog] = useState<{ session: TractorSession | null } | null>(null);
  const [serviceDialog, setServiceDialog] = useState<{ service: TractorService | null } | null>(null);

  const statusRead = useQuery(tractorStatusQuery);
  const sessionsRead = useQuery(tractorSessionsQuery);
  const servicesRead = useQuery(tractorServiceQuery);
  const status = statusRead.data;
  const sessions = sessionsRead.data ?? noSessions;
  const services = servicesRead.data ?? noServices;
  // Thirty years of sessions come in one reply of some 700 KB, with the figures; the task that
  // takes the replies draws the figures, and the tables follow in a render of their own, whose
  // window of rows lays the page out before it is painted. Until then a table that has rows to
  // come shows none, never its empty text.
  const shownSessions = useDeferredValue(sessions);
  const shownServices = useDeferredValue(services);
  const { current, next, left, highlight, fillPercent } = milestoneOf(status);

  return (
    <div className="mx-auto flex max-w-6xl flex-col gap-4 p-6">
      <PageTitle icon={Tractor} title="Tractor Log">
        <div className="text-sm text-muted-foreground">Kubota L2501 · 250 / 500 / 1000 hr intervals</div>
        <div className="ml-auto flex gap-2">
          <Button variant="outline" size="sm" onClick={() => setServiceDialog({ service: null })}>
            <Wrench className="size-4" />
            Log service
          </Button>
          <Button size="sm" onClick={() => setSessionDialog({ session: null })}>
            <Plus className="size-4" />
            New session
          </Button>
        </div>
      </PageTitle>

      {/* A failed read shows its message, never figures of zero that look like a real log. */}
      <ErrorLine error={statusRead.error ?? sessionsRead.error ?? servicesRead.error} />
      {statusRead.error ? null : (
        <div className="grid grid-cols-2 gap-4 xl:grid-cols-4">
          <FigureCard title="Current hours">{hours1(current)}</FigureCard>
          <FigureCard title="Sessions">{status?.total_sessions ?? 0}</FigureCard>
          <FigureCard title="Fuel added" icon={<Fuel className="size-4" aria-hidden="true" />}>
            {hours1(status?.total_fuel_gal ?? 0)} gal
          </FigureCard>
          <FigureCard title="Service spend">${dollars0(status?.total_service_cost ?? 0)}</FigureCard>
        </div>
      )}

      {next !== null && left !== null ? (
        <Card className={mergeClassNames(highlight && 'border-yellow-600/50 bg-yellow-50/30 dark:bg-yellow-950/30')} data-testid="milestone-card">
          <CardHeader>
            <CardTitle className="flex items-center gap-2">
              Next service milestone · {next.toFixed(0)} hr
              {highlight ? <TriangleAlert className="size-5 text-yellow-600" aria-label="Service due soon" /> : null}
            </CardTitle>
            <CardDescription>
              {hours1(left)} hours until due
              {status?.last_service_type
                ? ` · last: ${status.last_service_type} at ${hours1(status.last_service_hours ?? 0)} hr`
                : ''}
            </CardDescription>
          </CardHeader>
          <CardContent className="flex flex-col gap-1">
            <div className="h-3 overflow-hidden rounded-full bg-muted">
              <div className="h-full rounded-full bg-primary" data-testid="milestone-bar" style={{ width: `${fillPercent.toFixed(1)}%` }} />
            </div>
            <div className="flex justify-between text-[0.65rem] text-muted-foreground">
              <span>0 hr</span>
              <span>{hours1(current)} hr</span>
              <span>{next.toFixed(0)} hr</span>
            </div>
          </CardContent>
        </Card>
      ) : null}

      <div className="grid gap-4 xl:grid-cols-[1.4fr_1fr]">
        <Card>
          <CardHeader>
            <CardTitle>Sessions</CardTitle>
          </CardHeader>
          <CardContent className="overflow-x-auto p-0">
            <table className="w-full text-sm" data-testid="session-table">
              <HeaderRow className="bg-muted uppercase">
                <HeaderCell className="px-3">Date</HeaderCell>
                <HeaderCell right className="px-3">Hrs start</HeaderCell>
                <HeaderCell right className="px-3">Hrs end</HeaderCell>
                <HeaderCell right className="px-3">Ran</HeaderCell>
                <HeaderCell className="px-3">Activity</HeaderCell>
                <HeaderCell right className="px-3">Fuel</HeaderCell>
                <ActionsHeaderCell />
              </HeaderRow>
              <tbody>
                {shownSessions.length === 0 ? (
                  sessions.length === 0 ? <EmptyRow columns={7}>No sessions logged.</EmptyRow> : null
                ) : (
                  <WindowedRows
                    rows={shownSessions}
                    columns={7}
                    renderRow={(s, measure) => (
                      <tr key={s.id} {...measure} className="border-t hover:bg-accent">
                        <td className="px-3 py-2 font-mono">{s.date}</td>
                        <td className="px-3 py-2 text-right">{hours1(s.hours_start)}</td>
                        <td className="px-3 py-2 text-right">{hours1(s.hours_end)}</td>
                        <td className="px-3 py-2 text-right text-muted-foreground">{hours1(s.hours_run)}</td>
                        <td className="px-3 py-2">{s.activity}</td>
                        <td className="px-3 py-2 text-right">
                          {s.fuel_added_gal > 0 ? `${hours1(s.fuel_added_gal)}g` : <span className="text-muted-foreground">—</span>}
                        </td>
                        <EditCell name={`session of ${s.date}`} onEdit={() => setSessionDialog({ session: s })} />
                      </tr>
                    )}
                  />
                )}
              </tbody>
            </table>
          </CardContent>
        </Card>

        <Card>
          <CardHeader>
            <CardTitle>Service history</CardTitle>
          </CardHeader>
          <CardContent className="overflow-x-auto p-0">
            <table className="w-full text-sm" data-testid="service-table">
              <HeaderRow className="bg-muted uppercase">
                <HeaderCell className="px-3">Date</HeaderCell>
                <HeaderCell right className="px-3">Hrs</HeaderCell>
                <HeaderCell className="px-3">Type</HeaderCell>
                <HeaderCell right className="px-3">Cost</HeaderCell>
                <ActionsHeaderCell />
              </HeaderRow>
              <tbody>
                {shownServices.length === 0 ? (
                  services.length === 0 ? <EmptyRow columns={5}>No service entries.</EmptyRow> : null
                ) : (
                  shownServices.map((s) => (
                    <tr key={s.id} className="border-t hover:bg-accent">
                      <td className="px-3 py-2 font-mono">{s.date}</td>
                      <td className="px-3 py-2 text-right">{hours1(s.hours_at_service)}</td>
                      <td className="px-3 py-2">{s.service_type}</td>
                      <td className="px-3 py-2 text-right">${dollars2(s.cost)}</td>
                      <EditCell name={`service of ${s.date}`} onEdit={() => setServiceDialog({ service: s })} />
                    </tr>
                  ))
                )}
              </tbody>
            </table>
          </CardContent>
        </Card>
      </div>

      <TractorSessionDialog
        open={sessionDialog !== null}
        session={sessionDialog?.session ?? null}
        currentHours={current}
        onClose={() => setSessionDialog(null)}
      />
      <TractorServiceDialog
        open={serviceDialog !== null}
        service={serviceDialog?.service ?? null}
        currentHours={current}
        onClose={() => setServiceDialog(null)}
      />
    </div>
  );
}
