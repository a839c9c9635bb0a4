import { Button } from './Button';

interface Props {
  /** Shown, at the far left, when the dialog edits a stored record that it may delete. */
  onDelete?: () => void;
  deleting?: boolean;
  onCancel: () => void;
  onSave: () => void;
  saving: boolean;
  canSave: boolean;
  saveLabel?: string;
}

/** "Cancel" and the save button, which reads "Saving…" while saving; "Delete" first when given. */
export function DialogFooter({ onDelete, deleting = false, onCancel, onSave, saving, canSave, saveLabel = 'Save' }: Props) {
  return (
    <>
      {onDelete ? (
        <Button type="button" variant="ghost" className="mr-auto text-destructive" disabled={deleting} onClick={onDelete}>
          Delete
        </Button>
      ) : null}
      <Button type="button" variant="ghost" onClick={onCancel}>
        Cancel
      </Button>
      <Button type="button" disabled={saving || !canSave} onClick={onSave}>
        {saving ? 'Saving…' : saveLabel}
      </Button>
    </>
  );
}
