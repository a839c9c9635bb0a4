import { Button } from '../../widgets/Button';

interface Props {
  /** Shown when editing a stored record. */
  onDelete?: () => void;
  onCancel: () => void;
  onSave: () => void;
  saving: boolean;
  canSave: boolean;
  busy: boolean;
}

/** The footer of the bed and crop dialogs: "Delete" at the far left when editing, then "Cancel" and "Save". */
export function PlannerDialogFooter({ onDelete, onCancel, onSave, saving, canSave, busy }: Props) {
  return (
    <>
      {onDelete ? (
        <Button type="button" variant="ghost" className="mr-auto text-destructive" disabled={busy} onClick={onDelete}>
          Delete
        </Button>
      ) : null}
      <Button type="button" variant="outline" onClick={onCancel}>
        Cancel
      </Button>
      <Button type="button" disabled={saving || !canSave} onClick={onSave}>
        {saving ? 'Saving…' : 'Save'}
      </Button>
    </>
  );
}
