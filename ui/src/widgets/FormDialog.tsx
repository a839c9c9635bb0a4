import { Button } from './Button';
import { Modal, type ModalProps } from './Modal';

interface FormDialogProps extends Omit<ModalProps, 'footer'> {
  /** The dialog's write; the save button reads "Saving…" and waits while it runs. */
  save: { mutate: () => void; isPending: boolean };
  canSave: boolean;
  saveLabel?: string;
  /** The button that closes without saving. */
  cancelLabel?: string;
  /** Shown, at the far left, when the dialog edits a stored record that it may delete. */
  onDelete?: () => void;
  deleting?: boolean;
}

/** A dialog that edits one record: its fields, then "Cancel" and the save button ("Delete" first when given). */
export function FormDialog({
  save,
  canSave,
  saveLabel = 'Save',
  cancelLabel = 'Cancel',
  onDelete, deleting = false, onClose, ...modal }: FormDialogProps) {
  return (
    <Modal
      {...modal}
      onClose={onClose}
      footer={
        <>
          {onDelete ? (
            <Button type="button" variant="ghost" className="mr-auto text-destructive" disabled={deleting} onClick={onDelete}>
              Delete
            </Button>
          ) : null}
          <Button type="button" variant="ghost" onClick={onClose}>
            {cancelLabel}
          </Button>
          <Button type="button" disabled={save.isPending || !canSave} onClick={() => save.mutate()}>
            {save.isPending ? 'Saving…' : saveLabel}
          </Button>
        </>
      }
    />
  );
}
