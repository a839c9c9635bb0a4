import { numberOf } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The field's text, which the page sets to the current capacity before opening. */
  capacity: string;
  onCapacityChange: (text: string) => void;
}

// A refused capacity (a negative one) leaves the dialog open with no message.
export function FreezerCapacityDialog({ open, onClose, capacity, onCapacityChange }: Props) {
  const save = usePageWrite('set_freezer_capacity', () => ({ capacityLbs: numberOf(capacity) }), { onStored: onClose });
  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title="Freezer capacity"
      description="Stated capacity in pounds — drives the capacity meter."
      save={save}
      canSave
    >
      <FieldLabel label="Capacity (lbs)">
        <Input type="number" min={0} value={capacity} onChange={(e) => onCapacityChange(e.target.value)} />
      </FieldLabel>
    </FormDialog>
  );
}
