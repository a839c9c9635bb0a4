import { useQuery } from '@tanstack/react-query';
import { CircleDollarSign, Pencil, Trash2, TrendingDown } from 'lucide-react';
import { useState } from 'react';

import { confirmed } from '../../lib/confirmed';
import { financialGoalsQuery } from '../../lib/queries/finance';
import type { FinancialGoal } from '../../lib/shapes';
import { usePageWrite } from '../../lib/usePageWrite';
import { Badge } from '../../widgets/Badge';
import { Button } from '../../widgets/Button';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { AddButton, PageTitle } from '../../widgets/PageTitle';
import { CategoryDot } from './CategoryDot';
import { FinancialGoalDialog } from './FinancialGoalDialog';
import { categoryColor, dollars0 } from './vocabulary';

function GoalCard({ goal, onEdit }: { goal: FinancialGoal; onEdit: () => void }) {
  const remove = usePageWrite('delete_financial_goal', (id: number) => ({ id }));
  const color = categoryColor(goal.category);
  const cap = goal.kind === 'spend-cap';
  const percent = goal.progress_percent;
  return (
    <Card data-testid="goal-card">
      <CardContent className="flex items-start gap-4 p-4">
        <span className="mt-1.5">
          <CategoryDot color={color} />
        </span>
        <div className="flex min-w-0 flex-1 flex-col gap-2">
          <div className="flex flex-wrap items-center gap-2">
            <span className="font-medium">{goal.name}</span>
            <Badge variant="muted">{goal.kind === 'savings' ? 'Savings' : 'Spend cap'}</Badge>
            {goal.target_date !== null ? <span className="text-xs text-muted-foreground">by {goal.target_date}</span> : null}
          </div>
          <div className="flex items-center gap-3">
            <div className="h-2 flex-1 overflow-hidden rounded-full bg-muted">
              <div
                className="h-full rounded-full"
                data-testid="goal-bar"
                style={{ width: `${percent}%`, backgroundColor: cap && percent >= 90 ? 'var(--color-destructive)' : color }}
              />
            </div>
            <span className="font-mono text-sm">{percent.toFixed(0)}%</span>
          </div>
          <div className="flex items-center text-xs text-muted-foreground">
            <span>
              ${dollars0(goal.progress_amount)} of ${dollars0(goal.target_amount)}
            </span>
            {cap && percent >= 100 ? (
              <span className="ml-auto inline-flex items-center gap-1 text-destructive">
                <TrendingDown className="size-3" aria-hidden="true" /> Over cap
              </span>
            ) : null}
          </div>
          {goal.notes !== '' ? <p className="text-xs text-muted-foreground">{goal.notes}</p> : null}
        </div>
        <div className="flex">
          <Button variant="ghost" size="icon" aria-label={`Edit ${goal.name}`} onClick={onEdit}>
            <Pencil className="size-4" />
          </Button>
          <Button
            variant="ghost"
            size="icon"
            aria-label={`Delete ${goal.name}`}
            onClick={() => {
              if (confirmed(`Delete "${goal.name}"?`)) remove.mutate(goal.id);
            }}
          >
            <Trash2 className="size-4" />
          </Button>
        </div>
      </CardContent>
    </Card>
  );
}

export function FinancialGoalsPage() {
  const [dialog, setDialog] = useState<{ goal: FinancialGoal | null } | null>(null);
  const goals = useQuery(financialGoalsQuery).data ?? [];

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-4 p-6">
      <PageTitle icon={CircleDollarSign} title="Financial Goals">
        <AddButton onClick={() => setDialog({ goal: null })}>New goal</AddButton>
      </PageTitle>
      {goals.length === 0 ? (
        <Card>
          <CardHeader>
            <CardTitle>No financial goals set</CardTitle>
            <CardDescription>Try "Keep fennmoor supplies under $3K/yr" or "Equipment fund $10K by 2028".</CardDescription>
          </CardHeader>
        </Card>
      ) : (
        goals.map((goal) => <GoalCard key={goal.id} goal={goal} onEdit={() => setDialog({ goal })} />)
      )}
      <FinancialGoalDialog open={dialog !== null} goal={dialog?.goal ?? null} onClose={() => setDialog(null)} />
    </div>
  );
}
