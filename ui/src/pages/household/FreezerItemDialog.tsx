import { todayUtcIsoDate } from '../../lib/dates';
import type { FreezerItem } from '../../lib/shapes';
import { numberOf, textBinding, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { ChoiceField } from '../../widgets/ChoiceField';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';
import { freezerSourceOptions } from './vocabulary';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The item to edit, or null for a new one. */
  editing: FreezerItem | null;
}

const fieldsOf = (item: FreezerItem | null) => ({
  cut: item?.cut ?? '',
  source: item?.source ?? 'farmer',
  sourceName: item?.source_name ?? '',
  dateFrozen: item ? (item.date_frozen ?? '') : todayUtcIsoDate(),
  weight: String(item?.weight_lbs ?? 1),
  packages: String(item?.package_count ?? 1),
  notes: item?.notes ?? '',
});

// A failed save or delete leaves the dialog open with its values and no message.
export function FreezerItemDialog({ open, onClose, editing }: Props) {
  const [fields, update] = useDialogFields([open, editing], () => fieldsOf(editing));

  const save = usePageWrite(
    'upsert_freezer_item',
    () => ({
      payload: {
        id: editing?.id ?? null,
        cut: fields.cut,
        source: fields.source,
        source_name: fields.sourceName,
        date_frozen: fields.dateFrozen || null,
        weight_lbs: numberOf(fields.weight),
        // Sent as typed: the core refuses a fractional count.
        package_count: numberOf(fields.packages),
        notes: fields.notes,
      },
    }),
    { onStored: onClose },
  );
  const remove = usePageWrite('delete_freezer_item', (id: number) => ({ id }), { onStored: onClose });

  const text = textBinding(fields, update);

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={editing ? 'Edit freezer item' : 'Add freezer item'}
      save={save}
      canSave={fields.cut.trim() !== ''}
      deletion={editing ? { write: remove, id: editing.id, confirm: `Delete ${editing.cut}?` } : undefined}
    >
      <div className="flex flex-col gap-3">
        <FieldLabel label="Cut / item">
          <Input placeholder="ground beef, ribeye, venison steak…" {...text('cut')} />
        </FieldLabel>
        <div className="grid grid-cols-2 gap-3">
          <ChoiceField label="Source" value={fields.source} choices={freezerSourceOptions} onChange={(source) => update({ source })} />
          <FieldLabel label="Source name">
            <Input placeholder="Farmer / hunter name" {...text('sourceName')} />
          </FieldLabel>
        </div>
        <div className="grid grid-cols-3 gap-3">
          <FieldLabel label="Date frozen">
            <Input type="date" {...text('dateFrozen')} />
          </FieldLabel>
          <FieldLabel label="Weight (lbs)">
            <Input type="number" step={0.1} min={0} {...text('weight')} />
          </FieldLabel>
          <FieldLabel label="Packages">
            <Input type="number" min={0} {...text('packages')} />
          </FieldLabel>
        </div>
        <NotesField value={fields.notes} onChange={(notes) => update({ notes })} />
      </div>
    </FormDialog>
  );
}
