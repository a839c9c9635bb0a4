import { mergeClassNames } from '../../lib/classNames';
import type { Crop } from '../../lib/shapes';
import { optionalNumberOf, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input, Select } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';
import { cropColorChoices, cropColorNames, cropTitle } from './plannerChoices';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The crop to edit, or null for a new crop. */
  crop: Crop | null;
}

const frostChoices = [
  { value: '', label: '—' },
  { value: 'hardy', label: 'Hardy' },
  { value: 'half-hardy', label: 'Half-hardy' },
  { value: 'tender', label: 'Tender' },
];

const fieldsOf = (crop: Crop | null) => ({
  name: crop?.name ?? '',
  variety: crop?.variety ?? '',
  days: crop?.days_to_maturity?.toString() ?? '',
  frost: crop?.frost_tolerance ?? '',
  spacing: crop?.spacing_inches?.toString() ?? '',
  color: crop?.color ?? '#16a34a',
  notes: crop?.notes ?? '',
});

export function CropDialog({ open, onClose, crop }: Props) {
  // The page changes `crop` only when it opens the dialog, so a change of target is a new opening.
  const [fields, update] = useDialogFields([crop], () => fieldsOf(crop));

  const save = usePageWrite(
    'upsert_crop',
    () => ({
      payload: {
        id: crop?.id ?? null,
        name: fields.name,
        variety: fields.variety,
        days_to_maturity: optionalNumberOf(fields.days),
        frost_tolerance: fields.frost === '' ? null : fields.frost,
        spacing_inches: optionalNumberOf(fields.spacing),
        color: fields.color,
        notes: fields.notes,
      },
    }),
    { onStored: onClose },
  );
  const remove = usePageWrite('delete_crop', (id: number) => ({ id }), { onStored: onClose });

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={crop ? 'Edit crop' : 'New crop'}
      save={save}
      canSave={fields.name.trim() !== ''}
      deletion={
        crop
          ? { write: remove, id: crop.id, confirm: `Delete ${cropTitle(crop.name, crop.variety)}? All plantings will also be removed.` }
          : undefined
      }
    >
      <div className="flex flex-col gap-3">
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Name">
            <Input value={fields.name} onChange={(e) => update({ name: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Variety">
            <Input
              placeholder="e.g. Music, Butterhead"
              value={fields.variety}
              onChange={(e) => update({ variety: e.target.value })}
            />
          </FieldLabel>
        </div>
        <div className="grid grid-cols-3 gap-3">
          <FieldLabel label="Days to maturity">
            <Input type="number" value={fields.days} onChange={(e) => update({ days: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Frost tolerance">
            <Select value={fields.frost} onChange={(e) => update({ frost: e.target.value })}>
              {frostChoices.map((c) => (
                <option key={c.value} value={c.value}>
                  {c.label}
                </option>
              ))}
            </Select>
          </FieldLabel>
          <FieldLabel label="Spacing (in)">
            <Input type="number" step={0.5} value={fields.spacing} onChange={(e) => update({ spacing: e.target.value })} />
          </FieldLabel>
        </div>
        <div className="flex flex-col gap-1 text-sm">
          <span className="text-xs font-medium text-muted-foreground">Chip color</span>
          <div className="flex flex-wrap gap-2">
            {cropColorChoices.map((color) => (
              <button
                key={color}
                type="button"
                aria-label={`Pick color ${cropColorNames[color] ?? color}`}
                title={color}
                aria-pressed={fields.color === color}
                onClick={() => update({ color })}
                className={mergeClassNames(
                  'size-6 rounded-full border-2',
                  fields.color === color ? 'border-black' : 'border-transparent',
                )}
                style={{ backgroundColor: color }}
              />
            ))}
          </div>
        </div>
        <NotesField value={fields.notes} onChange={(notes) => update({ notes })} />
      </div>
    </FormDialog>
  );
}
