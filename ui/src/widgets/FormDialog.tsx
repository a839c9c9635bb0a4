import { useLayoutEffect } from 'react';

import { mergeClassNames } from '../lib/classNames';
import { confirmed } from '../lib/confirmed';
import { Button } from './Button';
import { Modal, type ModalProps } from './Modal';

/** A dialog's write, as `usePageWrite` gives it. */
interface DialogWrite {
  mutate: () => void;
  isPending: boolean;
  /** The last save's failure, shown above the fields until the next save (or opening, see `keepsFailure`). */
  error: unknown;
  reset: () => void;
}

/** The stored record's delete: its write, as `usePageWrite` gives it, the record's id and the question asked first. */
interface DialogDelete {
  write: { mutate: (id: number) => void; isPending: boolean };
  id: number;
  confirm: string;
}

interface FormDialogProps extends Omit<ModalProps, 'footer' | 'failure' | 'failureClassName'> {
  /** The dialog's write; the save button reads "Saving…" and waits while it runs. */
  save: DialogWrite;
  canSave: boolean;
  saveLabel?: string;
  /** The button that closes without saving. */
  cancelLabel?: string;
  /** Given when the dialog edits a stored record that it may delete: "Delete", at the far left, asks first. */
  deletion?: DialogDelete;
  /** The failure line's look beyond its colour (a box, for some dialogs). */
  errorClassName?: string;
  /** The last save's failure stays across closing and reopening, until the next save starts. */
  keepsFailure?: boolean;
}

// The footer's muted background leaves the destructive colour at 4.1 : 1 in both schemes; its
// text takes a darker red in the light scheme and a lighter one in the dark (5.5 and 5.7 : 1).
const deleteText = 'text-red-700 dark:text-red-400';

/**
 * A dialog that edits one record: a failed save's message, its fields, then "Cancel" and the save
 * button ("Delete" first when given).
 */
export function FormDialog({
  save,
  canSave,
  saveLabel = 'Save',
  cancelLabel = 'Cancel',
  deletion,
  errorClassName,
  keepsFailure = false,
  onClose,
  children,
  ...modal
}: FormDialogProps) {
  // A failure belongs to the attempt that made it: an opening starts without it, before it is
  // drawn, unless the dialog keeps it for the user to mend. A save still under way when the
  // dialog was closed keeps its answer to come.
  useLayoutEffect(() => {
    if (modal.open && !keepsFailure && !save.isPending) save.reset();
    // On opening only, not on each new state of the write.
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the write is a new object on every render
  }, [modal.open]);
  return (
    <Modal
      {...modal}
      onClose={onClose}
      failure={save.error}
      failureClassName={mergeClassNames('mb-3', errorClassName)}
      footer={
        <>
          {deletion ? (
            <Button
              type="button"
              variant="ghost"
              className={`mr-auto ${deleteText}`}
              disabled={deletion.write.isPending}
              onClick={() => {
                if (confirmed(deletion.confirm)) deletion.write.mutate(deletion.id);
              }}
            >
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
    >
      {children}
    </Modal>
  );
}
