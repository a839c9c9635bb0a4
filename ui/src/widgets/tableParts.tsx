import { Pencil, Trash2 } from 'lucide-react';
import type { ReactNode } from 'react';

import { mergeClassNames } from '../lib/classNames';
import { Button } from './Button';
import { Card, CardContent } from './Card';

/** A table's header: small muted captions over a bottom border. */
export function HeaderRow({ className, children }: { className?: string; children: ReactNode }) {
  return (
    <thead className={mergeClassNames('text-xs text-muted-foreground', className)}>
      <tr className="border-b">{children}</tr>
    </thead>
  );
}

/** A column's caption; `right` over a column of numbers. */
export function HeaderCell({ right = false, className, children }: { right?: boolean; className?: string; children: ReactNode }) {
  return <th className={mergeClassNames('py-2', right ? 'text-right' : 'text-left', 'font-medium', className)}>{children}</th>;
}

// The column of a row's buttons stays at the table's right edge while a wide table scrolls
// sideways inside its card, so that its controls are in reach without scrolling.
const stickyEnd = 'sticky right-0 bg-card py-2';

/** The caption of a column of row buttons: heard, not seen. */
export function ActionsHeaderCell() {
  return (
    <th className="sticky right-0 py-2">
      <span className="sr-only">Actions</span>
    </th>
  );
}

/** The one row of a table without rows, across all its columns. */
export function EmptyRow({ columns, children }: { columns: number; children: ReactNode }) {
  return (
    <tr>
      <td colSpan={columns} className="py-6 text-center text-muted-foreground">
        {children}
      </td>
    </tr>
  );
}

// Made once: the same element is not drawn again when a long table's rows are, for each key typed
// into its filter.
const pencil = <Pencil className="size-4" />;
const trash = <Trash2 className="size-4" />;

/**
 * A row's ghost pencil "Edit" and trash "Delete" buttons. `name` says which row they act on
 * ("Edit session of 2025-12-28"): a screen reader lists fifty bare "Edit" buttons alike.
 */
export function RowActions({ name, onEdit, onDelete }: { name: string; onEdit: () => void; onDelete: () => void }) {
  return (
    <td className={`${stickyEnd} text-right whitespace-nowrap`}>
      <Button variant="ghost" size="icon" aria-label={`Edit ${name}`} onClick={onEdit}>
        {pencil}
      </Button>
      <Button variant="ghost" size="icon" aria-label={`Delete ${name}`} onClick={onDelete}>
        {trash}
      </Button>
    </td>
  );
}

/** A row's ghost pencil "Edit" button, alone in the last cell; `name` as for RowActions. */
export function EditCell({ name, onEdit, children }: { name: string; onEdit: () => void; children?: ReactNode }) {
  return (
    // Below 1280 px a table has little room to spare: its sticky cell keeps to the buttons' own.
    <td className={`${stickyEnd} px-1 text-right whitespace-nowrap xl:px-3`}>
      {children}
      <Button variant="ghost" size="icon" aria-label={`Edit ${name}`} onClick={onEdit}>
        {pencil}
      </Button>
    </td>
  );
}

/** A card holding one full-width table that scrolls sideways when the window is too narrow. */
export function TableCard({ testId, children }: { testId?: string; children: ReactNode }) {
  return (
    <Card>
      <CardContent className="overflow-x-auto p-0">
        <table className="w-full text-sm" data-testid={testId}>
          {children}
        </table>
      </CardContent>
    </Card>
  );
}
