import { useQuery } from '@tanstack/react-query';
import { Pencil, Target } from 'lucide-react';
import { type ReactNode, useState } from 'react';

import { goalsQuery } from '../../lib/queries/planning';
import type { AnnualGoal } from '../../lib/shapes';
import { Badge } from '../../widgets/Badge';
import { Button } from '../../widgets/Button';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { FilterChip } from '../../widgets/FilterChip';
import { AddButton, PageTitle } from '../../widgets/PageTitle';
import { YearStepper } from '../../widgets/YearStepper';
import { currentYear } from './currentYear';
import { GoalDialog } from './GoalDialog';
import {
  goalCategoryColor,
  goalCategoryFilters,
  goalCategoryLabel,
  goalsNeedingCheckIn,
  goalsOfFilter,
  goalSummary,
} from './goalVocabulary';
import { ProgressBar } from './ProgressBar';

const noGoals: AnnualGoal[] = [];

function SummaryCard({ label, children }: { label: string; children: ReactNode }) {
  return (
    <Card>
      <CardHeader className="pb-2">
        <CardTitle className="text-sm font-medium text-muted-foreground">{label}</CardTitle>
      </CardHeader>
      <CardContent className="flex flex-col gap-2 text-3xl font-semibold" data-testid={`stat-${label}`}>
        {children}
      </CardContent>
    </Card>
  );
}

function GoalCard({ goal, onEdit }: { goal: AnnualGoal; onEdit: () => void }) {
  const color = goalCategoryColor(goal.category);
  return (
    <Card data-testid="goal-card">
      <CardContent className="flex items-start gap-3 p-4">
        <span className="mt-1.5 size-2.5 shrink-0 rounded-full" style={{ backgroundColor: color }} />
        <div className="flex min-w-0 flex-1 flex-col gap-2">
          <div className="flex flex-wrap items-center gap-2">
            <span className="font-medium">{goal.description}</span>
            <Badge variant="muted">{goalCategoryLabel(goal.category)}</Badge>
            {goal.target_date !== null ? <span className="text-xs text-muted-foreground">by {goal.target_date}</span> : null}
          </div>
          <div className="flex items-center gap-3">
            <ProgressBar percent={goal.progress_percent} color={goal.progress_percent >= 100 ? undefined : color} />
            <div className="w-10 text-right text-xs text-muted-foreground">{goal.progress_percent}%</div>
          </div>
          {goal.notes !== '' ? <p className="text-xs text-muted-foreground">{goal.notes}</p> : null}
        </div>
        <Button variant="ghost" size="icon" aria-label={`Edit ${goal.description}`} onClick={onEdit}>
          <Pencil className="size-4" />
        </Button>
      </CardContent>
    </Card>
  );
}

export function GoalsPage() {
  const [year, setYear] = useState(currentYear);
  const [filter, setFilter] = useState('all');
  const [dialog, setDialog] = useState<{ editing: AnnualGoal | null } | null>(null);

  const goals = useQuery(goalsQuery(year));
  const list = goals.data ?? noGoals;
  const summary = goalSummary(list);
  const shown = goalsOfFilter(list, filter);
  // The clock of the check-in is the moment the list arrived.
  const checkIn = year === currentYear ? goalsNeedingCheckIn(list, currentYear, new Date(goals.dataUpdatedAt)) : [];

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-4 p-8">
      <PageTitle icon={Target} title="Annual Goals">
        <div className="ml-auto flex items-center gap-2">
          <YearStepper year={year} onChange={setYear} testId="goals-year" />
          <AddButton onClick={() => setDialog({ editing: null })}>New goal</AddButton>
        </div>
      </PageTitle>

      {checkIn.length > 0 ? (
        <Card className="border-yellow-600/50 bg-yellow-50/40 dark:bg-yellow-950/30" data-testid="check-in">
          <CardHeader>
            <CardTitle>Quarterly check-in</CardTitle>
            <CardDescription>
              {`${checkIn.length} ${checkIn.length === 1 ? 'goal' : 'goals'}`}
              {" haven't been touched in 90 days or are stalled — time to update progress."}
            </CardDescription>
          </CardHeader>
          <CardContent className="flex flex-wrap gap-2">
            {checkIn.map((g) => (
              <button
                key={g.id}
                type="button"
                className="rounded-md border px-2 py-1 text-xs hover:bg-accent"
                onClick={() => setDialog({ editing: g })}
              >
                {g.description}
              </button>
            ))}
          </CardContent>
        </Card>
      ) : null}

      <div className="grid gap-4 md:grid-cols-3">
        <SummaryCard label="Goals">{summary.count}</SummaryCard>
        <SummaryCard label="Complete">{summary.complete}</SummaryCard>
        <SummaryCard label="Average progress">
          <div>{summary.averageProgress}%</div>
          <ProgressBar percent={summary.averageProgress} />
        </SummaryCard>
      </div>

      <div className="flex flex-wrap gap-2">
        {goalCategoryFilters.map((f) => (
          <FilterChip key={f.value} selected={filter === f.value} onClick={() => setFilter(f.value)}>
            {f.label}
          </FilterChip>
        ))}
      </div>

      {shown.length === 0 ? (
        <div className="rounded-lg border border-dashed p-10 text-center text-sm text-muted-foreground">
          {list.length === 0 ? `No goals set for ${year}. Target 5–10 annual goals.` : 'No goals match this filter.'}
        </div>
      ) : (
        <div className="flex flex-col gap-3">
          {shown.map((g) => (
            <GoalCard key={g.id} goal={g} onEdit={() => setDialog({ editing: g })} />
          ))}
        </div>
      )}

      <GoalDialog open={dialog !== null} editing={dialog?.editing ?? null} year={year} onClose={() => setDialog(null)} />
    </div>
  );
}
