import { format } from 'date-fns';
import { Circle, CircleCheck } from 'lucide-react';

import { toIsoDate } from '../../lib/dates';
import { mergeClassNames } from '../../lib/classNames';
import type { Meal } from '../../lib/shapes';

interface Props {
  mealType: string;
  days: readonly Date[];
  today: string;
  /** The shown week's meals by date and meal type (`mealCellKey`). */
  meals: ReadonlyMap<string, Meal>;
  onToggle: (meal: Meal) => void;
  onSelect: (date: string, mealType: string) => void;
}

export const mealCellKey = (date: string, mealType: string) => `${date}|${mealType}`;

export const capitalised = (word: string) => word.charAt(0).toUpperCase() + word.slice(1);

const ingredientCount = (count: number) => `${count} ingredient${count === 1 ? '' : 's'}`;

/** One meal type across the week: its label, then a cell per day with that day's meal or room to plan one. */
export function MealPlanRow({ mealType, days, today, meals, onToggle, onSelect }: Props) {
  return (
    <>
      <div className="border-t p-2 text-sm font-medium">{capitalised(mealType)}</div>
      {days.map((day) => {
        const date = toIsoDate(day);
        const meal = meals.get(mealCellKey(date, mealType));
        const cell = mergeClassNames('min-h-24 border-t border-l p-2', date === today && 'bg-accent/40');
        const where = `${mealType}, ${format(day, 'EEEE, MMMM d')}`;
        if (!meal) {
          return (
            <button
              key={date}
              type="button"
              data-testid={`cell-${date}-${mealType}`}
              aria-label={`+ plan ${where}`}
              className={mergeClassNames(
                cell,
                'group cursor-pointer text-left text-xs text-muted-foreground hover:bg-accent',
                'focus-visible:bg-accent focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-ring',
              )}
              onClick={() => onSelect(date, mealType)}
            >
              <span className="opacity-0 group-hover:opacity-100 group-focus-visible:opacity-100">+ plan</span>
            </button>
          );
        }
        return (
          // The check sits over the cell's corner and only the description's line makes room for
          // it: at 1024 px a day's column leaves the count line no room beside the check.
          <div key={date} data-testid={`cell-${date}-${mealType}`} className={mergeClassNames(cell, 'relative')}>
            <button
              type="button"
              aria-label={`${meal.consumed ? 'Mark not cooked' : 'Mark cooked'}: ${where}`}
              className="absolute top-2 left-2"
              onClick={() => onToggle(meal)}
            >
              {meal.consumed ? (
                <CircleCheck className="size-5 fill-primary text-primary-foreground" />
              ) : (
                <Circle className="size-5 text-muted-foreground" />
              )}
            </button>
            <button type="button" className="w-full min-w-0 text-left" onClick={() => onSelect(date, mealType)}>
              <div
                className={mergeClassNames(
                  'truncate indent-[26px] text-sm',
                  meal.consumed && 'text-muted-foreground line-through',
                  meal.description === '' && 'text-muted-foreground italic',
                )}
              >
                {meal.description === '' ? '(no description)' : meal.description}
              </div>
              <div className="text-xs text-muted-foreground">{ingredientCount(meal.ingredient_count)}</div>
            </button>
          </div>
        );
      })}
    </>
  );
}
