import type { Bed, Crop, Planting } from '../../lib/shapes';
import { optionalNumberOf, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input, Select } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';
import { cropTitle } from '../garden/plannerChoices';

interface Props {
  open: boolean;
  onClose: () => void;
  planting: Planting | null;
  year: number;
  crops: Crop[];
  beds: Bed[];
}

const dateFields = [
  ['seed_start_date', 'Seed start'],
  ['transplant_date', 'Transplant'],
  ['planting_date', 'Planted'],
  ['expected_harvest_start', 'Harvest start'],
  ['expected_harvest_end', 'Harvest end'],
  ['actual_harvest_date', 'Actual harvest'],
] as const;
type DateField = (typeof dateFields)[number][0];

const fieldsOf = (p: Planting | null) => ({
  cropId: p?.crop_id ?? null,
  bedId: p?.bed_id ?? null,
  dates: Object.fromEntries(dateFields.map(([key]) => [key, p?.[key] ?? ''])) as Record<DateField, string>,
  quantity: p?.quantity_planted === null || p === null ? '' : String(p.quantity_planted),
  notes: p?.notes ?? '',
});

export function SuccessionPlantingDialog({ open, onClose, planting, year, crops, beds }: Props) {
  const [fields, update] = useDialogFields([open, planting], () => fieldsOf(planting));
  const date = (key: DateField) => fields.dates[key] || null;

  const save = usePageWrite(
    'upsert_planting',
    (cropId: number) => ({
      payload: {
        id: planting?.id ?? null,
        crop_id: cropId,
        bed_id: fields.bedId,
        year,
        seed_start_date: date('seed_start_date'),
        transplant_date: date('transplant_date'),
        planting_date: date('planting_date'),
        expected_harvest_start: date('expected_harvest_start'),
        expected_harvest_end: date('expected_harvest_end'),
        actual_harvest_date: date('actual_harvest_date'),
        quantity_planted: optionalNumberOf(fields.quantity),
        notes: fields.notes,
      },
    }),
    { onStored: onClose, keysFor: () => ({ year }) },
  );
  const remove = usePageWrite('delete_planting', (id: number) => ({ id }), { onStored: onClose, keysFor: () => ({ year }) });

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title="Edit planting"
      widthClass="max-w-2xl"
      save={{ ...save, mutate: () => fields.cropId !== null && save.mutate(fields.cropId) }}
      canSave={fields.cropId !== null}
      deletion={planting ? { write: remove, id: planting.id, confirm: 'Delete this planting?' } : undefined}
    >
      <div className="flex flex-col gap-3">
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Crop">
            <Select value={fields.cropId ?? ''} onChange={(e) => update({ cropId: Number(e.target.value) })}>
              {crops.map((c) => (
                <option key={c.id} value={c.id}>
                  {cropTitle(c.name, c.variety)}
                </option>
              ))}
            </Select>
          </FieldLabel>
          <FieldLabel label="Bed">
            <Select
              value={fields.bedId ?? ''}
              onChange={(e) => update({ bedId: e.target.value === '' ? null : Number(e.target.value) })}
            >
              <option value="">— none —</option>
              {beds.map((b) => (
                <option key={b.id} value={b.id}>
                  {b.name}
                </option>
              ))}
            </Select>
          </FieldLabel>
        </div>
        <div className="grid grid-cols-3 gap-3">
          {dateFields.map(([key, label]) => (
            <FieldLabel key={key} label={label}>
              <Input
                type="date"
                value={fields.dates[key]}
                onChange={(e) => update({ dates: { ...fields.dates, [key]: e.target.value } })}
              />
            </FieldLabel>
          ))}
        </div>
        <FieldLabel label="Quantity planted">
          <Input type="number" value={fields.quantity} onChange={(e) => update({ quantity: e.target.value })} />
        </FieldLabel>
        <NotesField value={fields.notes} onChange={(notes) => update({ notes })} />
      </div>
    </FormDialog>
  );
}
