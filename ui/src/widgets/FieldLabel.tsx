import type { ReactNode } from 'react';

// The control sits inside the label, so a click on the caption focuses it.
export function FieldLabel({ label, children }: { label: ReactNode; children: ReactNode }) {
  return (
    <label className="flex flex-col gap-1 text-sm">
      <span className="text-xs font-medium text-muted-foreground">{label}</span>
      {children}
    </label>
  );
}
