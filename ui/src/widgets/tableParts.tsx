import { Pencil, Trash2 } from 'lucide-react';
import type { ReactNode } from 'react';

import { Button } from './Button';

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

/** A row's ghost pencil "Edit" and trash "Delete" buttons. */
export function RowActions({ onEdit, onDelete }: { onEdit: () => void; onDelete: () => void }) {
  return (
    <td className="py-2 text-right whitespace-nowrap">
      <Button variant="ghost" size="icon" aria-label="Edit" onClick={onEdit}>
        <Pencil className="size-4" />
      </Button>
      <Button variant="ghost" size="icon" aria-label="Delete" onClick={onDelete}>
        <Trash2 className="size-4" />
      </Button>
    </td>
  );
}
