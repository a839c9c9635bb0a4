import { useQuery } from '@tanstack/react-query';
import { ClipboardList, DollarSign, Wrench } from 'lucide-react';
import { memo, useRef, useState } from 'react';

import { mergeClassNames } from '../../lib/classNames';
import { maintenanceProjectsQuery } from '../../lib/queries/maintenance';
import type { MaintenanceProject } from '../../lib/shapes';
import { Badge } from '../../widgets/Badge';
import { Card, CardContent, CardHeader, CardTitle } from '../../widgets/Card';
import { AddButton, PageTitle } from '../../widgets/PageTitle';
import { WindowedList } from '../../widgets/WindowedList';
import { MaintenanceTaskDialog } from './MaintenanceTaskDialog';
import { ProjectDetail } from './ProjectDetail';
import { ProjectDialog } from './ProjectDialog';
import { categoryLabel } from './vocabulary';

const noProjects: MaintenanceProject[] = [];

// A row: its 64 px of content, 12 px above and below, and its top border.
const rowHeight = 89;

const counted = (count: number, word: string) => `${count} ${word}${count === 1 ? '' : 's'}`;

// A project's row keeps its drawing while the selection moves between two others. A row out of
// the list's view is not styled, laid out or painted until it scrolls near (it stands at the
// height it last had, 64 px of content before it has had one).
const ProjectRow = memo(function ProjectRow({
  project,
  selected,
  onSelect,
}: {
  project: MaintenanceProject;
  selected: boolean;
  onSelect: (id: number) => void;
}) {
  return (
    <button
      type="button"
      aria-pressed={selected}
      onClick={() => onSelect(project.id)}
      className={mergeClassNames(
        'flex w-full flex-col gap-1 border-t px-4 py-3 text-left [contain-intrinsic-size:auto_64px] [content-visibility:auto] hover:bg-accent',
        selected && 'bg-accent',
      )}
    >
      <span className="flex items-center gap-2">
        <span className="truncate font-medium">{project.title}</span>
        {project.completion_date !== null ? <Badge variant="muted">Done</Badge> : null}
      </span>
      <span className="text-xs text-muted-foreground">
        {categoryLabel(project.category)} · {project.is_diy ? 'DIY' : 'Contractor'}
        {project.start_date !== null ? ` · ${project.start_date}` : null}
      </span>
      <span className="flex items-center gap-3 text-xs text-muted-foreground">
        <span className="flex items-center gap-1">
          <Wrench className="size-3" aria-hidden="true" />
          {counted(project.task_count, 'task')}
        </span>
        <span className="flex items-center gap-1">
          <ClipboardList className="size-3" aria-hidden="true" />
          {counted(project.material_count, 'material')}
        </span>
        <span className="flex items-center gap-1">
          <DollarSign className="size-3" aria-hidden="true" />${project.total_cost.toFixed(0)}
        </span>
      </span>
    </button>
  );
});

export function ProjectLogPage() {
  const [selectedId, setSelectedId] = useState<number | null>(null);
  const [projectDialog, setProjectDialog] = useState<{ editing: MaintenanceProject | null } | null>(null);
  const [taskDialog, setTaskDialog] = useState<{ projectId: number } | null>(null);

  const projects = useQuery(maintenanceProjectsQuery);
  const list = projects.data ?? noProjects;
  // The selection is always the listed record of that id, so a save shows the reloaded record
  // and a project that is gone (deleted here) leaves nothing selected.
  const selected = list.find((p) => p.id === selectedId) ?? null;
  const listBox = useRef<HTMLDivElement>(null);

  return (
    <div className="mx-auto flex max-w-[80rem] flex-col gap-4 p-8">
      <PageTitle icon={ClipboardList} title="Project Log">
        <AddButton onClick={() => setProjectDialog({ editing: null })}>New project</AddButton>
      </PageTitle>

      <div className="grid gap-4 lg:grid-cols-[360px_1fr]">
        <Card ref={listBox} className="max-h-[calc(100vh-14rem)] overflow-y-auto">
          <CardHeader>
            <CardTitle>Projects</CardTitle>
          </CardHeader>
          {list.length === 0 ? (
            <CardContent className="text-sm text-muted-foreground">No projects yet.</CardContent>
          ) : (
            // Thirty years hold some hundreds of projects: a long list draws the rows near its view,
            // and the selected one, which holds the focus after a press, wherever it is; the list
            // tells a screen reader how many there are and where each drawn one stands.
            <div role="list" aria-label="Projects">
              <WindowedList
                items={list}
                scrollArea={listBox}
                estimate={rowHeight}
                gap={0}
                keep={selected ? list.indexOf(selected) : -1}
                itemKey={(p) => p.id}
                renderItem={(p, index) => (
                  <div key={p.id} role="listitem" aria-setsize={list.length} aria-posinset={index + 1}>
                    <ProjectRow project={p} selected={p.id === selected?.id} onSelect={setSelectedId} />
                  </div>
                )}
              />
            </div>
          )}
        </Card>

        {selected ? (
          <ProjectDetail
            project={selected}
            onEdit={() => setProjectDialog({ editing: selected })}
            onAddTask={() => setTaskDialog({ projectId: selected.id })}
          />
        ) : (
          <Card>
            <CardContent className="p-10 text-center text-sm text-muted-foreground">
              Select a project on the left to see its tasks, materials, and photos.
            </CardContent>
          </Card>
        )}
      </div>

      <ProjectDialog
        open={projectDialog !== null}
        editing={projectDialog?.editing ?? null}
        onClose={() => setProjectDialog(null)}
      />
      <MaintenanceTaskDialog
        open={taskDialog !== null}
        task={null}
        defaultProjectId={taskDialog?.projectId ?? null}
        onClose={() => setTaskDialog(null)}
      />
    </div>
  );
}
