import type { AnnualMaintenance } from '../../lib/shapes';
import { numberOf, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';
import { ChoiceField } from '../../widgets/ChoiceField';
import { maintenanceCategories } from './vocabulary';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The job to edit, or null for a new job. */
  job: AnnualMaintenance | null;
}

const fieldsOf = (job: AnnualMaintenance | null) => ({
  name: job?.name ?? '',
  category: job?.category ?? 'hvac',
  interval: String(job?.recurrence_interval_days ?? 365),
  lastCompleted: job?.last_completed ?? '',
  nextDue: job?.next_due ?? '',
  notes: job?.notes ?? '',
});

export function RecurringJobDialog({ open, onClose, job }: Props) {
  const [fields, update] = useDialogFields([open, job], () => fieldsOf(job));

  // A fraction in the interval goes to the core as typed, which refuses it.
  const save = usePageWrite(
    'upsert_annual_maintenance',
    () => ({
      payload: {
        id: job?.id ?? null,
        name: fields.name,
        category: fields.category,
        recurrence_interval_days: numberOf(fields.interval),
        last_completed: fields.lastCompleted || null,
        next_due: fields.nextDue || null,
        notes: fields.notes,
      },
    }),
    { onStored: onClose },
  );
  const remove = usePageWrite('delete_annual_maintenance', (id: number) => ({ id }), { onStored: onClose });

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={job ? 'Edit recurring job' : 'New recurring job'}
      save={save}
      canSave={fields.name.trim() !== ''}
      deletion={job ? { write: remove, id: job.id, confirm: `Delete "${job.name}"?` } : undefined}
    >
      <div className="flex flex-col gap-3">
        <FieldLabel label="Name">
          <Input
            placeholder="Chimney sweep, well pump service…"
            value={fields.name}
            onChange={(e) => update({ name: e.target.value })}
          />
        </FieldLabel>
        <div className="grid grid-cols-2 gap-3">
          <ChoiceField label="Category" value={fields.category} choices={maintenanceCategories} onChange={(category) => update({ category })} />
          <FieldLabel label="Interval (days)">
            <Input type="number" min={1} value={fields.interval} onChange={(e) => update({ interval: e.target.value })} />
          </FieldLabel>
        </div>
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Last completed">
            <Input type="date" value={fields.lastCompleted} onChange={(e) => update({ lastCompleted: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Next due">
            <Input type="date" value={fields.nextDue} onChange={(e) => update({ nextDue: e.target.value })} />
          </FieldLabel>
        </div>
        <p className="text-xs text-muted-foreground">
          Leave "Next due" blank to auto-compute it from last-completed + interval.
        </p>
        <NotesField value={fields.notes} onChange={(notes) => update({ notes })} />
      </div>
    </FormDialog>
  );
}
