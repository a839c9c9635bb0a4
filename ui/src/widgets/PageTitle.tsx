import type { LucideIcon } from 'lucide-react';
import { Plus } from 'lucide-react';
import type { ReactNode } from 'react';

import { pageHeadingId } from '../lib/pageFocus';
import { Button } from './Button';

/**
 * A page's title row: its icon and heading, then whatever the page puts beside them. In a narrow
 * window what stands beside the heading moves onto a line of its own rather than squeezing the
 * heading into several.
 */
export function PageTitle({ icon: Icon, title, children }: { icon: LucideIcon; title: string; children?: ReactNode }) {
  return (
    <div className="flex flex-wrap items-center gap-2">
      <Icon className="size-6 text-primary" />
      <h1 id={pageHeadingId} className="text-2xl font-semibold">{title}</h1>
      {children}
    </div>
  );
}

/** The title row's button that opens an empty dialog for a new record, at the row's far end. */
export function AddButton({ onClick, children }: { onClick: () => void; children: ReactNode }) {
  return (
    <Button size="sm" className="ml-auto" onClick={onClick}>
      <Plus className="size-4" />
      {children}
    </Button>
  );
}
