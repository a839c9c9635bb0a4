import { useQuery } from '@tanstack/react-query';
import { Clock, Pencil, Plus } from 'lucide-react';
import type { ReactNode } from 'react';

import { projectMaterialsQuery, projectTasksQuery } from '../../lib/queries/maintenance';
import type { MaintenanceProject } from '../../lib/shapes';
import { Badge } from '../../widgets/Badge';
import { Button } from '../../widgets/Button';
import { Card, CardContent, CardHeader, CardTitle } from '../../widgets/Card';
import { AttachmentsPanel } from '../attachments/AttachmentsPanel';
import { categoryLabel, dollars } from './vocabulary';

interface Props {
  project: MaintenanceProject;
  onEdit: () => void;
  onAddTask: () => void;
}

function Figure({ caption, children }: { caption: ReactNode; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-1">
      <span className="flex items-center gap-1 text-xs text-muted-foreground">{caption}</span>
      {children}
    </div>
  );
}

export function ProjectDetail({ project, onEdit, onAddTask }: Props) {
  const tasks = useQuery(projectTasksQuery(project.id)).data ?? [];
  const materials = useQuery(projectMaterialsQuery(project.id)).data ?? [];
  const showContractor = !project.is_diy && project.contractor_name !== '';

  return (
    <div className="flex flex-col gap-4" data-testid="project-detail">
      <Card>
        <CardHeader className="flex-row items-start justify-between gap-4">
          <div className="flex flex-col gap-2">
            <CardTitle className="text-xl">{project.title}</CardTitle>
            <div className="flex flex-wrap items-center gap-2 text-xs text-muted-foreground">
              <Badge variant="muted">{categoryLabel(project.category)}</Badge>
              <Badge variant="outline">{project.is_diy ? 'DIY' : 'Contractor'}</Badge>
              {project.start_date !== null ? <span>Started {project.start_date}</span> : null}
              {project.completion_date !== null ? <span>· Completed {project.completion_date}</span> : null}
            </div>
          </div>
          <Button variant="outline" size="sm" onClick={onEdit}>
            <Pencil className="size-4" />
            Edit
          </Button>
        </CardHeader>
        <CardContent className="grid grid-cols-3 gap-4">
          <Figure caption="Total cost">
            <span className="font-mono">{dollars(project.total_cost)}</span>
          </Figure>
          <Figure
            caption={
              <>
                <Clock className="size-3" aria-hidden="true" />
                Hours spent
              </>
            }
          >
            <span className="font-mono">{project.hours_spent}</span>
          </Figure>
          {showContractor ? (
            <Figure caption="Contractor">
              <span>{project.contractor_name}</span>
              {project.contractor_contact !== '' ? (
                <span className="text-xs text-muted-foreground">{project.contractor_contact}</span>
              ) : null}
            </Figure>
          ) : null}
          {project.notes !== '' ? (
            <div className="col-span-3">
              <Figure caption="Notes">
                <p className="text-sm whitespace-pre-wrap">{project.notes}</p>
              </Figure>
            </div>
          ) : null}
        </CardContent>
      </Card>

      <Card>
        <CardHeader className="flex-row items-center justify-between">
          <CardTitle>Tasks</CardTitle>
          <Button variant="outline" size="sm" onClick={onAddTask}>
            <Plus className="size-4" />
            Add task
          </Button>
        </CardHeader>
        <CardContent>
          {tasks.length === 0 ? (
            <p className="text-sm text-muted-foreground">No tasks linked to this project yet.</p>
          ) : (
            <ul className="flex flex-col gap-2" data-testid="project-tasks">
              {tasks.map((t) => (
                <li key={t.id} className="flex items-center gap-2 text-sm">
                  <Badge variant={t.status === 'done' ? 'default' : 'muted'}>{t.status}</Badge>
                  <span className="flex-1">{t.title}</span>
                  <span className="font-mono text-xs text-muted-foreground">{dollars(t.cost)}</span>
                </li>
              ))}
            </ul>
          )}
        </CardContent>
      </Card>

      <Card>
        <CardHeader>
          <CardTitle>Materials & supplies used</CardTitle>
        </CardHeader>
        <CardContent>
          {materials.length === 0 ? (
            <p className="text-sm text-muted-foreground">
              Track what you bought under Materials & Supplies, linked to this project.
            </p>
          ) : (
            <ul className="flex flex-col gap-2" data-testid="project-materials">
              {materials.map((m) => (
                <li key={m.id} className="flex items-baseline gap-2 text-sm">
                  <span>{m.name}</span>
                  <span className="flex-1 text-xs text-muted-foreground">
                    {m.brand} {m.color_or_spec}
                  </span>
                  <span className="text-xs text-muted-foreground">{m.vendor}</span>
                </li>
              ))}
            </ul>
          )}
        </CardContent>
      </Card>

      <Card>
        <CardHeader>
          <CardTitle>Photos</CardTitle>
        </CardHeader>
        <CardContent>
          <AttachmentsPanel entityType="maintenance_project" entityId={project.id} />
        </CardContent>
      </Card>
    </div>
  );
}
