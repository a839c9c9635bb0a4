import { queryOptions } from '@tanstack/react-query';

import {
  getFreezerSummary,
  listFreezerItems,
  listMealIngredients,
  listMealsForWeek,
  listPantryItems,
} from '../commands/household';
import { queryKeys } from '../queryKeys';

export const pantryQuery = queryOptions({ queryKey: queryKeys.pantry(), queryFn: listPantryItems });

export const freezerQuery = queryOptions({ queryKey: queryKeys.freezer(), queryFn: listFreezerItems });

export const freezerSummaryQuery = queryOptions({ queryKey: queryKeys.freezerSummary(), queryFn: getFreezerSummary });

export const mealsQuery = (weekStart: string, weekEnd: string) =>
  queryOptions({ queryKey: queryKeys.meals(weekStart, weekEnd), queryFn: () => listMealsForWeek(weekStart, weekEnd) });

export const mealIngredientsQuery = (mealId: number) =>
  queryOptions({ queryKey: queryKeys.mealIngredients(mealId), queryFn: () => listMealIngredients(mealId) });
