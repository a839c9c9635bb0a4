import { todayUtcIsoDate } from '../../lib/dates';
import type { MaintenanceTask } from '../../lib/shapes';
import { numberOf, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input, Select, Textarea } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { AttachmentsPanel } from '../attachments/AttachmentsPanel';
import { ChoiceField } from '../../widgets/ChoiceField';
import { projectIdOf, ProjectOptions, useProjectChoices } from './ProjectOptions';
import { maintenanceCategories, maintenancePriorities, maintenanceStatuses } from './vocabulary';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The task to edit, or null for a new task. */
  task: MaintenanceTask | null;
  /** The project a new task belongs to unless the user picks another. */
  defaultProjectId?: number | null;
}

const fieldsOf = (task: MaintenanceTask | null, defaultProjectId: number | null) => ({
  title: task?.title ?? '',
  category: task?.category ?? 'plumbing',
  priority: task?.priority ?? 'med',
  location: task?.location ?? '',
  status: task?.status ?? 'open',
  description: task?.description ?? '',
  openedAt: task ? task.opened_at : todayUtcIsoDate(),
  completedAt: task?.completed_at ?? '',
  cost: String(task?.cost ?? 0),
  projectId: String((task ? task.project_id : defaultProjectId) ?? ''),
});

export function MaintenanceTaskDialog({ open, onClose, task, defaultProjectId = null }: Props) {
  const [fields, update] = useDialogFields([open, task, defaultProjectId], () => fieldsOf(task, defaultProjectId));
  const projects = useProjectChoices(open);

  const save = usePageWrite(
    'upsert_maintenance_task',
    () => ({
      payload: {
        id: task?.id ?? null,
        title: fields.title,
        category: fields.category,
        priority: fields.priority,
        location: fields.location,
        description: fields.description,
        status: fields.status,
        opened_at: fields.openedAt,
        completed_at: fields.completedAt || null,
        cost: numberOf(fields.cost),
        project_id: projectIdOf(fields.projectId),
      },
    }),
    { onStored: onClose },
  );
  const remove = usePageWrite('delete_maintenance_task', (id: number) => ({ id }), { onStored: onClose });

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={task ? 'Edit maintenance task' : 'New maintenance task'}
      widthClass="max-w-2xl"
      save={save}
      canSave={fields.title.trim() !== ''}
      cancelLabel="Close"
      deletion={task ? { write: remove, id: task.id, confirm: `Delete "${task.title}"?` } : undefined}
    >
      <div className="flex flex-col gap-3">
        <FieldLabel label="Title">
          <Input value={fields.title} onChange={(e) => update({ title: e.target.value })} />
        </FieldLabel>
        <div className="grid grid-cols-3 gap-3">
          <ChoiceField label="Category" value={fields.category} choices={maintenanceCategories} onChange={(category) => update({ category })} />
          <ChoiceField label="Priority" value={fields.priority} choices={maintenancePriorities} onChange={(priority) => update({ priority })} />
          <ChoiceField label="Status" value={fields.status} choices={maintenanceStatuses} onChange={(status) => update({ status })} />
        </div>
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Location (room/area)">
            <Input value={fields.location} onChange={(e) => update({ location: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Project (optional)">
            <Select value={fields.projectId} onChange={(e) => update({ projectId: e.target.value })}>
              <ProjectOptions projects={projects} />
            </Select>
          </FieldLabel>
        </div>
        <FieldLabel label="Description">
          <Textarea
            className="min-h-[80px]"
            placeholder="Notes, parts needed, references…"
            value={fields.description}
            onChange={(e) => update({ description: e.target.value })}
          />
        </FieldLabel>
        <div className="grid grid-cols-3 gap-3">
          <FieldLabel label="Opened">
            <Input type="date" value={fields.openedAt} onChange={(e) => update({ openedAt: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Completed">
            <Input type="date" value={fields.completedAt} onChange={(e) => update({ completedAt: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Cost ($)">
            <Input type="number" step={0.01} min={0} value={fields.cost} onChange={(e) => update({ cost: e.target.value })} />
          </FieldLabel>
        </div>
        {task ? (
          <div className="border-t pt-3">
            <AttachmentsPanel entityType="maintenance_task" entityId={task.id} />
          </div>
        ) : null}
      </div>
    </FormDialog>
  );
}
