import { useQuery } from '@tanstack/react-query';
import { CalendarRange, ChevronLeft, ChevronRight } from 'lucide-react';
import { useState } from 'react';

import { weekScheduleQuery } from '../../lib/queries/harvest';
import { shiftWeeks, weekAround } from '../../lib/shownWeek';
import { Button } from '../../widgets/Button';
import { PageTitle } from '../../widgets/PageTitle';
import { harvestKinds, plantingKinds } from './scheduleKinds';
import { ScheduleListCard } from './ScheduleListCard';

export function PlantingSchedulePage() {
  const [anchor, setAnchor] = useState(() => new Date());
  const week = weekAround(anchor);
  const { data: items = [] } = useQuery(weekScheduleQuery(week.start, week.end));

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-4 p-6">
      <PageTitle icon={CalendarRange} title="Planting & Harvest Schedule" />
      <div className="flex flex-wrap items-center gap-2">
        <Button variant="outline" size="sm" aria-label="Previous week" onClick={() => setAnchor((a) => shiftWeeks(a, -1))}>
          <ChevronLeft className="size-4" />
        </Button>
        <div className="min-w-64 text-center text-sm font-medium" data-testid="week-label">
          {week.label}
        </div>
        <Button variant="outline" size="sm" aria-label="Next week" onClick={() => setAnchor((a) => shiftWeeks(a, 1))}>
          <ChevronRight className="size-4" />
        </Button>
        <Button variant="ghost" size="sm" onClick={() => setAnchor(new Date())}>
          This week
        </Button>
        <div className="ml-auto text-xs text-muted-foreground">Derived from planting records · read-only for now</div>
      </div>
      <div className="grid gap-4 md:grid-cols-2">
        <ScheduleListCard
          title="This week's plantings"
          description="Seed starts, transplants, and direct plantings"
          items={items.filter((i) => plantingKinds.has(i.kind))}
          emptyText="Nothing scheduled to plant this week."
        />
        <ScheduleListCard
          title="This week's expected harvests"
          description="Harvest windows opening or closing"
          items={items.filter((i) => harvestKinds.has(i.kind))}
          emptyText="No harvest windows fall in this week."
        />
      </div>
    </div>
  );
}
