import { useQuery } from '@tanstack/react-query';
import { CircleAlert, Paperclip, Wrench } from 'lucide-react';
import { useMemo, useState } from 'react';

import { maintenanceTasksQuery } from '../../lib/queries/maintenance';
import type { MaintenanceTask } from '../../lib/shapes';
import { Badge } from '../../widgets/Badge';
import { Input } from '../../widgets/fields';
import { StatCard } from '../../widgets/StatCard';
import { ActionsHeaderCell, EditCell, EmptyRow, HeaderCell, HeaderRow, TableCard } from '../../widgets/tableParts';
import { WindowedRows } from '../../widgets/WindowedRows';
import { AddButton, PageTitle } from '../../widgets/PageTitle';
import { FilterChip } from '../../widgets/FilterChip';
import { MaintenanceTaskDialog } from './MaintenanceTaskDialog';
import { taskCounts, tasksPassingFilters } from './taskFilter';
import {
  categoryLabel,
  dollars,
  maintenanceCategories,
  priorityBadgeClasses,
  statusLabel,
  taskStatusFilters,
} from './vocabulary';

const noTasks: MaintenanceTask[] = [];

export function MaintenanceTasksPage() {
  const [chip, setChip] = useState<string>('open');
  const [category, setCategory] = useState('all');
  const [text, setText] = useState('');
  const [dialog, setDialog] = useState<{ task: MaintenanceTask | null } | null>(null);

  const tasks = useQuery(maintenanceTasksQuery(chip));
  const loaded = tasks.data ?? noTasks;
  // Over decades "All" holds tens of thousands of tasks; a scroll draws the page again and must
  // not filter and count them all once more.
  const shown = useMemo(() => tasksPassingFilters(loaded, category, text), [loaded, category, text]);
  const counts = useMemo(() => taskCounts(loaded), [loaded]);

  return (
    <div className="mx-auto flex max-w-6xl flex-col gap-4 p-6">
      <PageTitle icon={Wrench} title="Maintenance Tasks">
        <AddButton onClick={() => setDialog({ task: null })}>New task</AddButton>
      </PageTitle>

      <div className="grid gap-4 sm:grid-cols-3">
        <StatCard label="Open" value={counts.open} />
        <StatCard label="In progress" value={counts.inProgress} />
        <StatCard
          label="High priority"
          value={counts.highPriority}
          flag={counts.highPriority > 0 ? <CircleAlert className="size-5 text-destructive" aria-hidden="true" /> : null}
        />
      </div>

      <div className="flex flex-wrap items-center gap-2">
        {taskStatusFilters.map((s) => (
          <FilterChip key={s} selected={chip === s} onClick={() => setChip(s)}>
            {s === 'all' ? 'All' : statusLabel(s)}
          </FilterChip>
        ))}
        <span className="mx-1 h-5 w-px bg-border" aria-hidden="true" />
        <FilterChip selected={category === 'all'} onClick={() => setCategory('all')}>
          All categories
        </FilterChip>
        {maintenanceCategories.map((c) => (
          <FilterChip key={c.value} selected={category === c.value} onClick={() => setCategory(c.value)}>
            {c.label}
          </FilterChip>
        ))}
        <Input className="ml-auto w-64" placeholder="Filter…" value={text} onChange={(e) => setText(e.target.value)} />
      </div>

      <TableCard testId="task-table">
        <HeaderRow className="bg-muted uppercase">
          <HeaderCell className="px-3">Task</HeaderCell>
          <HeaderCell className="px-3">Category</HeaderCell>
          <HeaderCell className="px-3">Priority</HeaderCell>
          <HeaderCell className="px-3">Location</HeaderCell>
          <HeaderCell right className="px-3">
            Cost
          </HeaderCell>
          <HeaderCell right className="px-3">
            Opened
          </HeaderCell>
          <HeaderCell className="px-3">Status</HeaderCell>
          <ActionsHeaderCell />
        </HeaderRow>
        <tbody>
          {shown.length === 0 ? (
            <EmptyRow columns={8}>
              {loaded.length === 0 ? 'No tasks — click New task to create one.' : 'No tasks match these filters.'}
            </EmptyRow>
          ) : (
            <WindowedRows
              rows={shown}
              columns={8}
              renderRow={(t, measure) => (
                <tr key={t.id} {...measure} className="border-b last:border-0">
                  <td className="px-3 py-2">
                    <div className="flex items-center gap-1.5">
                      <span className="font-medium">{t.title}</span>
                      {t.attachment_count > 0 ? (
                        <span className="flex items-center gap-0.5 text-xs text-muted-foreground" data-testid="attachment-count">
                          <Paperclip className="size-3" aria-hidden="true" />
                          {t.attachment_count}
                        </span>
                      ) : null}
                    </div>
                    {t.project_title !== null ? (
                      <div className="text-xs text-muted-foreground">Project: {t.project_title}</div>
                    ) : null}
                  </td>
                  <td className="px-3 py-2 text-muted-foreground">{categoryLabel(t.category)}</td>
                  <td className="px-3 py-2">
                    <Badge variant="outline" className={priorityBadgeClasses[t.priority]}>
                      {t.priority}
                    </Badge>
                  </td>
                  <td className="px-3 py-2 text-muted-foreground">{t.location || '—'}</td>
                  <td className="px-3 py-2 text-right font-mono">{dollars(t.cost)}</td>
                  <td className="px-3 py-2 text-right font-mono text-muted-foreground">{t.opened_at}</td>
                  <td className="px-3 py-2">
                    <Badge variant="muted">{statusLabel(t.status)}</Badge>
                  </td>
                  <EditCell name={t.title} onEdit={() => setDialog({ task: t })} />
                </tr>
              )}
            />
          )}
        </tbody>
      </TableCard>

      <MaintenanceTaskDialog open={dialog !== null} task={dialog?.task ?? null} onClose={() => setDialog(null)} />
    </div>
  );
}
