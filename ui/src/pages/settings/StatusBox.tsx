import { AlertTriangle, CheckCircle2 } from 'lucide-react';
import type { ReactNode } from 'react';

import { mergeClassNames } from '../../lib/classNames';

/** The outcome of a settings action: its lines on success, the core's message on failure. */
export type ActionStatus<Done> = { ok: true; done: Done } | { ok: false; message: string } | null;

export function StatusBox({ failed, children }: { failed: boolean; children: ReactNode }) {
  const Icon = failed ? AlertTriangle : CheckCircle2;
  return (
    <div
      role="status"
      className={mergeClassNames(
        'flex items-start gap-2 rounded-md border p-3 text-sm',
        failed ? 'border-destructive/40 bg-destructive/10 text-destructive' : 'border-primary/40 bg-primary/10 text-primary',
      )}
    >
      <Icon className="mt-0.5 size-4 shrink-0" />
      <div className="min-w-0">{children}</div>
    </div>
  );
}
