import { todayUtcIsoDate } from '../../lib/dates';
import type { TractorService } from '../../lib/shapes';
import { numberOf, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { ChoiceField } from '../../widgets/ChoiceField';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The service to edit, or null for a new one. */
  service: TractorService | null;
  /** The meter's reading now: a new service's reading. */
  currentHours: number;
}

export const serviceTypes = [
  { value: 'oil-change', label: 'Oil change' },
  { value: '250-hr', label: '250-hr service' },
  { value: '500-hr', label: '500-hr service' },
  { value: '1000-hr', label: '1000-hr service' },
  { value: 'hydraulic', label: 'Hydraulic fluid' },
  { value: 'filter', label: 'Filter change' },
  { value: 'custom', label: 'Custom' },
];

const fieldsOf = (service: TractorService | null, currentHours: number) => ({
  date: service?.date ?? todayUtcIsoDate(),
  hours: String(service?.hours_at_service ?? currentHours),
  serviceType: service?.service_type ?? 'oil-change',
  parts: service?.parts ?? '',
  cost: String(service?.cost ?? 0),
  notes: service?.notes ?? '',
});

export function TractorServiceDialog({ open, onClose, service, currentHours }: Props) {
  const [fields, update] = useDialogFields([open, service], () => fieldsOf(service, currentHours));

  const save = usePageWrite(
    'upsert_tractor_service',
    () => ({
      payload: {
        id: service?.id ?? null,
        date: fields.date,
        hours_at_service: numberOf(fields.hours),
        service_type: fields.serviceType,
        parts: fields.parts,
        cost: numberOf(fields.cost),
        notes: fields.notes,
      },
    }),
    { onStored: onClose },
  );
  const remove = usePageWrite('delete_tractor_service', (id: number) => ({ id }), { onStored: onClose });

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={service ? 'Edit service' : 'Log service'}
      save={save}
      canSave
      deletion={service ? { write: remove, id: service.id, confirm: 'Delete this service entry?' } : undefined}
    >
      <div className="flex flex-col gap-3">
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Date">
            <Input type="date" value={fields.date} onChange={(e) => update({ date: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Hours at service">
            <Input type="number" step={0.1} min={0} value={fields.hours} onChange={(e) => update({ hours: e.target.value })} />
          </FieldLabel>
        </div>
        <ChoiceField label="Type" value={fields.serviceType} choices={serviceTypes} onChange={(serviceType) => update({ serviceType })} />
        <FieldLabel label="Parts">
          <Input placeholder="Oil filter, hydraulic filter…" value={fields.parts} onChange={(e) => update({ parts: e.target.value })} />
        </FieldLabel>
        <FieldLabel label="Cost ($)">
          <Input type="number" step={0.01} min={0} value={fields.cost} onChange={(e) => update({ cost: e.target.value })} />
        </FieldLabel>
        <NotesField className="min-h-[60px]" value={fields.notes} onChange={(notes) => update({ notes })} />
      </div>
    </FormDialog>
  );
}
