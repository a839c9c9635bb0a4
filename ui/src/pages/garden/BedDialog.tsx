import type { Bed } from '../../lib/shapes';
import { numberOf, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The bed to edit, or null for a new bed. */
  bed: Bed | null;
}

const fieldsOf = (bed: Bed | null) =>
  bed
    ? {
        name: bed.name,
        length: String(bed.length_ft),
        width: String(bed.width_ft),
        x: String(bed.x),
        y: String(bed.y),
        notes: bed.notes,
      }
    : { name: '', length: '8', width: '4', x: '0', y: '0', notes: '' };

export function BedDialog({ open, onClose, bed }: Props) {
  // The page changes `bed` only when it opens the dialog, so a change of target is a new opening.
  const [fields, update] = useDialogFields([bed], () => fieldsOf(bed));

  const save = usePageWrite(
    'upsert_bed',
    () => ({
      payload: {
        id: bed?.id ?? null,
        name: fields.name,
        length_ft: numberOf(fields.length),
        width_ft: numberOf(fields.width),
        x: numberOf(fields.x),
        y: numberOf(fields.y),
        notes: fields.notes,
      },
    }),
    { onStored: onClose },
  );
  const remove = usePageWrite('delete_bed', (id: number) => ({ id }), { onStored: onClose });

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={bed ? `Edit bed · ${bed.name}` : 'New bed'}
      widthClass="max-w-md"
      save={save}
      canSave={fields.name.trim() !== ''}
      deletion={bed ? { write: remove, id: bed.id, confirm: `Delete bed "${bed.name}"?` } : undefined}
    >
      <div className="flex flex-col gap-3">
        <FieldLabel label="Name">
          <Input value={fields.name} onChange={(e) => update({ name: e.target.value })} />
        </FieldLabel>
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Length (ft)">
            <Input type="number" step={0.5} value={fields.length} onChange={(e) => update({ length: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Width (ft)">
            <Input type="number" step={0.5} value={fields.width} onChange={(e) => update({ width: e.target.value })} />
          </FieldLabel>
        </div>
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="X (grid)">
            <Input type="number" step={1} value={fields.x} onChange={(e) => update({ x: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Y (grid)">
            <Input type="number" step={1} value={fields.y} onChange={(e) => update({ y: e.target.value })} />
          </FieldLabel>
        </div>
        <NotesField value={fields.notes} onChange={(notes) => update({ notes })} />
      </div>
    </FormDialog>
  );
}
