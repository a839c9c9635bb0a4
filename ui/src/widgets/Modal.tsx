import { X } from 'lucide-react';
import { useEffect, useId, useRef, type ReactNode } from 'react';

import { mergeClassNames } from '../lib/classNames';
import { useDialogFocus } from './dialogFocus';
import { ErrorLine } from './ErrorLine';

export interface ModalProps {
  open: boolean;
  onClose: () => void;
  title: ReactNode;
  description?: ReactNode;
  children?: ReactNode;
  footer?: ReactNode;
  /** The panel's maximum width. */
  widthClass?: string;
  /**
   * The failure of the dialog's last attempt (a save, an import), shown as an alert above its
   * content and named as the dialog's description; nothing while null or undefined.
   */
  failure?: unknown;
  /** The failure line's look beyond its colour: its room below, a box. */
  failureClassName?: string;
}

// The modal never closes itself: Escape, a press on the dimmed layer and the close button ask
// the page through onClose. While open it holds the keyboard's focus (see useDialogFocus).
export function Modal({
  open,
  onClose,
  title,
  description,
  children,
  footer,
  widthClass = 'max-w-lg',
  failure,
  failureClassName,
}: ModalProps) {
  const titleId = useId();
  const failureId = useId();
  const panel = useRef<HTMLDivElement>(null);
  const body = useRef<HTMLDivElement>(null);
  useDialogFocus(open, panel, body);

  useEffect(() => {
    if (!open) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [open, onClose]);

  if (!open) return null;
  return (
    <div
      role="dialog"
      aria-modal="true"
      aria-labelledby={titleId}
      aria-describedby={failure === null || failure === undefined ? undefined : failureId}
      className="fixed inset-0 z-50 flex items-center justify-center bg-black/40 p-4"
      // On press, not on click: a drag that starts in the panel and ends on the layer keeps it open.
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div
        ref={panel}
        className={mergeClassNames(
          'flex max-h-full w-full flex-col rounded-lg border bg-popover text-popover-foreground shadow-lg',
          widthClass,
        )}
      >
        <div className="flex items-start justify-between gap-4 border-b px-5 py-4">
          <div className="min-w-0">
            <h2 id={titleId} className="text-base font-semibold">
              {title}
            </h2>
            {description ? <p className="mt-1 text-sm text-muted-foreground">{description}</p> : null}
          </div>
          <button
            type="button"
            aria-label="Close"
            onClick={onClose}
            className="inline-flex size-7 shrink-0 items-center justify-center rounded-md hover:bg-accent hover:text-accent-foreground focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none"
          >
            <X className="size-4" />
          </button>
        </div>
        <div ref={body} className="min-h-0 flex-1 overflow-y-auto px-5 py-4">
          <ErrorLine id={failureId} error={failure} className={failureClassName} />
          {children}
        </div>
        {footer ? <div className="flex justify-end gap-2 border-t bg-muted px-5 py-3">{footer}</div> : null}
      </div>
    </div>
  );
}
