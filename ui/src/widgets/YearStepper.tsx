import { ChevronLeft, ChevronRight } from 'lucide-react';

import { Button } from './Button';

/** The shown year between a step back and a step on; a year has no bounds. */
export function YearStepper({ year, onChange, testId }: { year: number; onChange: (year: number) => void; testId?: string }) {
  return (
    <div className="flex items-center gap-2">
      <Button variant="outline" size="sm" aria-label="Previous year" onClick={() => onChange(year - 1)}>
        <ChevronLeft className="size-4" />
      </Button>
      <div className="min-w-16 text-center text-sm font-medium" data-testid={testId}>
        {year}
      </div>
      <Button variant="outline" size="sm" aria-label="Next year" onClick={() => onChange(year + 1)}>
        <ChevronRight className="size-4" />
      </Button>
    </div>
  );
}
