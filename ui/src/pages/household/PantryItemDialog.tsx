import { useEffect } from 'react';

import { todayUtcIsoDate } from '../../lib/dates';
import type { PantryItem } from '../../lib/shapes';
import { numberOf, optionalNumberOf, textBinding, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { ChoiceField } from '../../widgets/ChoiceField';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';
import { pantryCategoryOptions, pantryUnits, processingMethods } from './vocabulary';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The item to edit, or null for a new one. */
  editing: PantryItem | null;
}

const fieldsOf = (item: PantryItem | null) => ({
  name: item?.name ?? '',
  category: item?.category ?? 'canned',
  quantity: String(item?.quantity ?? 1),
  unit: item?.unit ?? 'each',
  location: item?.location ?? '',
  dateAdded: item ? (item.date_added ?? '') : todayUtcIsoDate(),
  expiration: item?.expiration ?? '',
  homeCanned: item?.is_home_canned ?? false,
  canningDate: item?.canning_date ?? '',
  canningBatch: item?.canning_batch ?? '',
  headspace: item?.headspace_inches?.toString() ?? '',
  processingMethod: item?.processing_method ?? '',
  notes: item?.notes ?? '',
});

export function PantryItemDialog({ open, onClose, editing }: Props) {
  const [fields, update] = useDialogFields([open, editing], () => fieldsOf(editing));

  // Hiding the canning panel leaves its fields as they are: they are sent either way.
  const save = usePageWrite(
    'upsert_pantry_item',
    () => ({
      payload: {
        id: editing?.id ?? null,
        name: fields.name,
        category: fields.category,
        quantity: numberOf(fields.quantity),
        unit: fields.unit,
        location: fields.location,
        date_added: fields.dateAdded || null,
        expiration: fields.expiration || null,
        is_home_canned: fields.homeCanned,
        canning_date: fields.canningDate || null,
        canning_batch: fields.canningBatch || null,
        headspace_inches: optionalNumberOf(fields.headspace),
        processing_method: fields.processingMethod || null,
        notes: fields.notes,
      },
    }),
    { onStored: onClose },
  );
  const remove = usePageWrite('delete_pantry_item', (id: number) => ({ id }), { onStored: onClose });
  const { reset } = save;
  useEffect(() => {
    if (open) reset();
  }, [open, reset]);

  const text = textBinding(fields, update);

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={editing ? 'Edit pantry item' : 'Add pantry item'}
      widthClass="max-w-xl"
      save={save}
      errorClassName="rounded-md border border-destructive px-3 py-2"
      canSave={fields.name.trim() !== ''}
      deletion={editing ? { write: remove, id: editing.id, confirm: `Delete ${editing.name}?` } : undefined}
    >
      <div className="flex flex-col gap-3">
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Name">
            <Input {...text('name')} />
          </FieldLabel>
          <ChoiceField
            label="Category"
            value={fields.category}
            choices={pantryCategoryOptions}
            onChange={(category) => update({ category })}
          />
        </div>
        {/* Location's placeholder takes 171 px: a third of the row leaves it 144. */}
        <div className="grid grid-cols-[2fr_2fr_3fr] gap-3">
          <FieldLabel label="Quantity">
            <Input type="number" step={0.5} min={0} {...text('quantity')} />
          </FieldLabel>
          <FieldLabel label="Unit">
            <Input list="pantry-units" {...text('unit')} />
            <datalist id="pantry-units">
              {pantryUnits.map((u) => (
                <option key={u} value={u} />
              ))}
            </datalist>
          </FieldLabel>
          <FieldLabel label="Location">
            <Input placeholder="basement, pantry, cellar…" {...text('location')} />
          </FieldLabel>
        </div>
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Date added">
            <Input type="date" {...text('dateAdded')} />
          </FieldLabel>
          <FieldLabel label="Expiration">
            <Input type="date" {...text('expiration')} />
          </FieldLabel>
        </div>
        <label className="flex items-center gap-2 text-sm">
          <input
            type="checkbox"
            checked={fields.homeCanned}
            onChange={(e) => update({ homeCanned: e.target.checked })}
          />
          Home-canned preserve
        </label>
        {fields.homeCanned ? (
          <div className="flex flex-col gap-2 rounded-md border p-3">
            <span className="text-xs font-medium">Canning details</span>
            <div className="grid grid-cols-2 gap-3">
              <FieldLabel label="Canning date">
                <Input type="date" {...text('canningDate')} />
              </FieldLabel>
              <FieldLabel label="Batch">
                <Input placeholder="#3" {...text('canningBatch')} />
              </FieldLabel>
              <FieldLabel label="Headspace (in)">
                <Input type="number" step={0.25} {...text('headspace')} />
              </FieldLabel>
              <ChoiceField
                label="Processing method"
                value={fields.processingMethod}
                choices={processingMethods}
                onChange={(processingMethod) => update({ processingMethod })}
              />
            </div>
          </div>
        ) : null}
        <NotesField value={fields.notes} onChange={(notes) => update({ notes })} />
      </div>
    </FormDialog>
  );
}
