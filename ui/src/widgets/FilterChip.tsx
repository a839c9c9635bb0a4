import type { ReactNode } from 'react';

import { mergeClassNames } from '../lib/classNames';

/** A pill-shaped filter button, filled in the primary colour while it is the chosen one. */
export function FilterChip({ selected, onClick, children }: { selected: boolean; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      aria-pressed={selected}
      onClick={onClick}
      className={mergeClassNames(
        'rounded-full border px-3 py-1 text-xs font-medium transition-colors',
        selected ? 'border-primary bg-primary text-primary-foreground' : 'hover:bg-accent hover:text-accent-foreground',
      )}
    >
      {children}
    </button>
  );
}
