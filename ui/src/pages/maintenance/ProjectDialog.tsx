import { todayUtcIsoDate } from '../../lib/dates';
import type { MaintenanceProject } from '../../lib/shapes';
import { numberOf, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input, Select } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';
import { ChoiceField } from '../../widgets/ChoiceField';
import { maintenanceCategories } from './vocabulary';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The project to edit, or null for a new project. */
  editing: MaintenanceProject | null;
}

const fieldsOf = (project: MaintenanceProject | null) => ({
  title: project?.title ?? '',
  category: project?.category ?? 'carpentry',
  startDate: project ? (project.start_date ?? '') : todayUtcIsoDate(),
  completionDate: project?.completion_date ?? '',
  isDiy: project?.is_diy ?? true,
  totalCost: String(project?.total_cost ?? 0),
  hoursSpent: String(project?.hours_spent ?? 0),
  contractorName: project?.contractor_name ?? '',
  contractorContact: project?.contractor_contact ?? '',
  notes: project?.notes ?? '',
});

export function ProjectDialog({ open, onClose, editing }: Props) {
  const [fields, update] = useDialogFields([open, editing], () => fieldsOf(editing));

  // The contractor fields go as they are, also while "DIY" hides them.
  const save = usePageWrite(
    'upsert_maintenance_project',
    () => ({
      payload: {
        id: editing?.id ?? null,
        title: fields.title,
        category: fields.category,
        start_date: fields.startDate || null,
        completion_date: fields.completionDate || null,
        is_diy: fields.isDiy,
        total_cost: numberOf(fields.totalCost),
        hours_spent: numberOf(fields.hoursSpent),
        contractor_name: fields.contractorName,
        contractor_contact: fields.contractorContact,
        notes: fields.notes,
      },
    }),
    { onStored: onClose },
  );
  const remove = usePageWrite('delete_maintenance_project', (id: number) => ({ id }), { onStored: onClose });

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={editing ? 'Edit project' : 'New project'}
      widthClass="max-w-[36rem]"
      save={save}
      canSave={fields.title.trim() !== ''}
      deletion={editing ? { write: remove, id: editing.id, confirm: `Delete "${editing.title}"? Associated tasks will be detached.` } : undefined}
    >
      <div className="flex flex-col gap-3">
        <FieldLabel label="Title">
          <Input value={fields.title} onChange={(e) => update({ title: e.target.value })} />
        </FieldLabel>
        <div className="grid grid-cols-2 gap-3">
          <ChoiceField label="Category" value={fields.category} choices={maintenanceCategories} onChange={(category) => update({ category })} />
          <FieldLabel label="DIY vs contractor">
            <Select value={fields.isDiy ? 'diy' : 'contractor'} onChange={(e) => update({ isDiy: e.target.value === 'diy' })}>
              <option value="diy">DIY</option>
              <option value="contractor">Contractor</option>
            </Select>
          </FieldLabel>
        </div>
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Start date">
            <Input type="date" value={fields.startDate} onChange={(e) => update({ startDate: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Completion date">
            <Input type="date" value={fields.completionDate} onChange={(e) => update({ completionDate: e.target.value })} />
          </FieldLabel>
        </div>
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Total cost ($)">
            <Input
              type="number"
              step={0.01}
              min={0}
              value={fields.totalCost}
              onChange={(e) => update({ totalCost: e.target.value })}
            />
          </FieldLabel>
          <FieldLabel label="Hours spent">
            <Input
              type="number"
              step={0.5}
              min={0}
              value={fields.hoursSpent}
              onChange={(e) => update({ hoursSpent: e.target.value })}
            />
          </FieldLabel>
        </div>
        {fields.isDiy ? null : (
          <div className="grid grid-cols-2 gap-3">
            <FieldLabel label="Contractor name">
              <Input value={fields.contractorName} onChange={(e) => update({ contractorName: e.target.value })} />
            </FieldLabel>
            <FieldLabel label="Contact (phone/email)">
              <Input value={fields.contractorContact} onChange={(e) => update({ contractorContact: e.target.value })} />
            </FieldLabel>
          </div>
        )}
        <NotesField className="min-h-[80px]" value={fields.notes} onChange={(notes) => update({ notes })} />
      </div>
    </FormDialog>
  );
}
