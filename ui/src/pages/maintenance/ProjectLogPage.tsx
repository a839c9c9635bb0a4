import { useQuery } from '@tanstack/react-query';
import { ClipboardList, DollarSign, Wrench } from 'lucide-react';
import { useState } from 'react';

import { mergeClassNames } from '../../lib/classNames';
import { maintenanceProjectsQuery } from '../../lib/queries/maintenance';
import type { MaintenanceProject } from '../../lib/shapes';
import { Badge } from '../../widgets/Badge';
import { Card, CardContent, CardHeader, CardTitle } from '../../widgets/Card';
import { AddButton, PageTitle } from '../../widgets/PageTitle';
import { MaintenanceTaskDialog } from './MaintenanceTaskDialog';
import { ProjectDetail } from './ProjectDetail';
import { ProjectDialog } from './ProjectDialog';
import { categoryLabel } from './vocabulary';

const noProjects: MaintenanceProject[] = [];

const counted = (count: number, word: string) => `${count} ${word}${count === 1 ? '' : 's'}`;

// The list holds every project of the farm's years in a box of its own that shows a few: a row
// out of its view is not styled, laid out or painted until it scrolls near (it stands at the height
// it last had, 64 px of content before it has had one).
function ProjectRow({ project, selected, onSelect }: { project: MaintenanceProject; selected: boolean; onSelect: () => void }) {
  return (
    <button
      type="button"
      aria-pressed={selected}
      onClick={onSelect}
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
}

export function ProjectLogPage() {
  const [selectedId, setSelectedId] = useState<number | null>(null);
  const [projectDialog, setProjectDialog] = useState<{ editing: MaintenanceProject | null } | null>(null);
  const [taskDialog, setTaskDialog] = useState<{ projectId: number } | null>(null);

  const projects = useQuery(maintenanceProjectsQuery);
  const list = projects.data ?? noProjects;
  // The selection is always the listed record of that id, so a save shows the reloaded record
  // and a project that is gone (deleted here) leaves nothing selected.
  const selected = list.find((p) => p.id === selectedId) ?? null;

  return (
    <div className="mx-auto flex max-w-[80rem] flex-col gap-4 p-8">
      <PageTitle icon={ClipboardList} title="Project Log">
        <AddButton onClick={() => setProjectDialog({ editing: null })}>New project</AddButton>
      </PageTitle>

      <div className="grid gap-4 lg:grid-cols-[360px_1fr]">
        <Card className="max-h-[calc(100vh-14rem)] overflow-y-auto">
          <CardHeader>
            <CardTitle>Projects</CardTitle>
          </CardHeader>
          {list.length === 0 ? (
            <CardContent className="text-sm text-muted-foreground">No projects yet.</CardContent>
          ) : (
            <div>
              {list.map((p) => (
                <ProjectRow key={p.id} project={p} selected={p.id === selected?.id} onSelect={() => setSelectedId(p.id)} />
              ))}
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
