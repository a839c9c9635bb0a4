import { useQuery } from '@tanstack/react-query';
import { ChevronLeft, ChevronRight, UtensilsCrossed } from 'lucide-react';
import { format } from 'date-fns';
import { useState } from 'react';

import { weekOf } from '../../lib/calendar';
import { toIsoDate, todayIsoDate } from '../../lib/dates';
import { mergeClassNames } from '../../lib/classNames';
import { mealsQuery } from '../../lib/queries/household';
import type { Meal } from '../../lib/shapes';
import { shiftWeeks, weekAround } from '../../lib/shownWeek';
import { usePageWrite } from '../../lib/usePageWrite';
import { Button } from '../../widgets/Button';
import { Card } from '../../widgets/Card';
import { ErrorLine } from '../../widgets/ErrorLine';
import { PageTitle } from '../../widgets/PageTitle';
import { freshAddRow, MealDialog, type AddRow } from './MealDialog';
import { mealCellKey, MealPlanRow } from './MealPlanRow';
import { mealTypes } from './vocabulary';

export function MealPlanPage() {
  const [reference, setReference] = useState(() => new Date());
  const [selected, setSelected] = useState<{ date: string; mealType: string } | null>(null);
  const [addRow, setAddRow] = useState<AddRow>(freshAddRow);

  const week = weekAround(reference);
  const { days } = weekOf(reference);
  const today = todayIsoDate();
  const meals = useQuery(mealsQuery(week.start, week.end)).data;
  const byCell = new Map<string, Meal>((meals ?? []).map((m) => [mealCellKey(m.date, m.meal_type), m]));

  const toggle = usePageWrite('set_meal_consumed', (meal: Meal) => ({ id: meal.id, consumed: !meal.consumed }));

  const selectedMeal = selected ? (byCell.get(mealCellKey(selected.date, selected.mealType)) ?? null) : null;

  return (
    <div className="mx-auto flex max-w-7xl flex-col gap-4 p-8">
      <PageTitle icon={UtensilsCrossed} title="Meal Plan" />

      <div className="flex items-center gap-2">
        <Button variant="outline" size="sm" aria-label="Previous week" onClick={() => setReference(shiftWeeks(reference, -1))}>
          <ChevronLeft className="size-4" />
        </Button>
        <div className="min-w-64 text-center font-medium" data-testid="week-label">
          {week.label}
        </div>
        <Button variant="outline" size="sm" aria-label="Next week" onClick={() => setReference(shiftWeeks(reference, 1))}>
          <ChevronRight className="size-4" />
        </Button>
        <Button variant="ghost" size="sm" onClick={() => setReference(new Date())}>
          This week
        </Button>
        <div className="ml-auto text-xs text-muted-foreground">Check a meal as cooked to deduct ingredients from inventory</div>
      </div>

      <Card className="overflow-hidden">
        <div className="grid grid-cols-[80px_repeat(7,minmax(0,1fr))]" data-testid="meal-grid">
          <div className="p-2 text-xs text-muted-foreground">Meal</div>
          {days.map((day) => (
            <div
              key={toIsoDate(day)}
              data-testid={`day-${toIsoDate(day)}`}
              className={mergeClassNames('border-l p-2 text-center', toIsoDate(day) === today && 'bg-accent')}
            >
              <div className="text-xs text-muted-foreground">{format(day, 'EEE')}</div>
              <div className="text-sm font-medium">{format(day, 'MMM d')}</div>
            </div>
          ))}
          {mealTypes.map((mealType) => (
            <MealPlanRow
              key={mealType}
              mealType={mealType}
              days={days}
              today={today}
              meals={byCell}
              onToggle={(meal) => toggle.mutate(meal)}
              onSelect={(date, type) => setSelected({ date, mealType: type })}
            />
          ))}
        </div>
      </Card>
      <ErrorLine error={toggle.error} />

      <MealDialog
        open={selected !== null}
        onClose={() => setSelected(null)}
        date={selected?.date ?? ''}
        mealType={selected?.mealType ?? 'breakfast'}
        meal={selectedMeal}
        addRow={addRow}
        onAddRowChange={setAddRow}
      />
    </div>
  );
}
