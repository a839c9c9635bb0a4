import { useQuery } from '@tanstack/react-query';
import { AlarmClock, Calendar, CircleCheck } from 'lucide-react';
import { useState } from 'react';

import { annualMaintenanceQuery } from '../../lib/queries/maintenance';
import type { AnnualMaintenance } from '../../lib/shapes';
import { Button } from '../../widgets/Button';
import { StatCard } from '../../widgets/StatCard';
import { ActionsHeaderCell, EditCell, EmptyRow, HeaderCell, HeaderRow, TableCard } from '../../widgets/tableParts';
import { AddButton, PageTitle } from '../../widgets/PageTitle';
import { DueBadge } from './DueBadge';
import { dueCounts } from './dueStatus';
import { MarkDoneDialog } from './MarkDoneDialog';
import { RecurringJobDialog } from './RecurringJobDialog';
import { categoryLabel } from './vocabulary';

const noJobs: AnnualMaintenance[] = [];

export function AnnualSchedulePage() {
  const [editing, setEditing] = useState<{ job: AnnualMaintenance | null } | null>(null);
  const [marking, setMarking] = useState<AnnualMaintenance | null>(null);
  const [completion, setCompletion] = useState({ cost: '0', notes: '' });

  const jobs = useQuery(annualMaintenanceQuery);
  const all = jobs.data ?? noJobs;
  const counts = dueCounts(all);

  const markDone = (job: AnnualMaintenance) => {
    setCompletion({ cost: '0', notes: '' });
    setMarking(job);
  };

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-4 p-6">
      <PageTitle icon={Calendar} title="Annual Maintenance Schedule">
        <AddButton onClick={() => setEditing({ job: null })}>Add recurring job</AddButton>
      </PageTitle>

      <div className="grid gap-4 sm:grid-cols-3">
        <StatCard label="Recurring jobs" value={all.length} />
        <StatCard
          label="Due in 30 days"
          value={counts.soon}
          flag={counts.soon > 0 ? <AlarmClock className="size-5 text-yellow-600" aria-hidden="true" /> : null}
        />
        <StatCard
          label="Overdue"
          value={counts.overdue}
          flag={counts.overdue > 0 ? <AlarmClock className="size-5 text-destructive" aria-hidden="true" /> : null}
        />
      </div>

      {/* Narrower cells below 1280 px let the table fit 1024 px, where the sticky actions column
          would otherwise lie over the Status column. */}
      <TableCard testId="job-table">
        <HeaderRow className="bg-muted uppercase">
          <HeaderCell className="px-2 xl:px-3">Job</HeaderCell>
          <HeaderCell className="px-2 xl:px-3">Category</HeaderCell>
          <HeaderCell right className="px-2 xl:px-3">
            Interval
          </HeaderCell>
          <HeaderCell right className="px-2 xl:px-3">
            Last done
          </HeaderCell>
          <HeaderCell right className="px-2 xl:px-3">
            Next due
          </HeaderCell>
          <HeaderCell className="px-2 xl:px-3">Status</HeaderCell>
          <ActionsHeaderCell />
        </HeaderRow>
        <tbody>
          {all.length === 0 ? (
            <EmptyRow columns={7}>No recurring jobs yet. Add gutter cleaning, well pump service, chimney sweep…</EmptyRow>
          ) : (
            all.map((job) => (
              <tr key={job.id} className="border-b last:border-0">
                <td className="px-2 xl:px-3 py-2 font-medium">{job.name}</td>
                <td className="px-2 xl:px-3 py-2 text-muted-foreground">{categoryLabel(job.category)}</td>
                <td className="px-2 xl:px-3 py-2 text-right font-mono">{job.recurrence_interval_days}d</td>
                <td className="px-2 xl:px-3 py-2 text-right font-mono text-muted-foreground">{job.last_completed ?? '—'}</td>
                <td className="px-2 xl:px-3 py-2 text-right font-mono">{job.next_due ?? '—'}</td>
                <td className="px-2 xl:px-3 py-2">
                  <DueBadge days={job.days_until_due} />
                </td>
                <EditCell name={job.name} onEdit={() => setEditing({ job })}>
                  <Button variant="ghost" size="sm" aria-label={`Mark done: ${job.name}`} onClick={() => markDone(job)}>
                    <CircleCheck className="size-4" />
                    Mark done
                  </Button>
                </EditCell>
              </tr>
            ))
          )}
        </tbody>
      </TableCard>

      <RecurringJobDialog open={editing !== null} job={editing?.job ?? null} onClose={() => setEditing(null)} />
      <MarkDoneDialog
        job={marking}
        cost={completion.cost}
        notes={completion.notes}
        onChange={(changes) => setCompletion((c) => ({ ...c, ...changes }))}
        onClose={() => setMarking(null)}
        onRecorded={() => {
          setMarking(null);
          setCompletion({ cost: '0', notes: '' });
        }}
      />
    </div>
  );
}
