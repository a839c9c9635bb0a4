import { queryKeys } from '../queryKeys';
import { commandQuery } from './commandQuery';

export const pantryQuery = commandQuery(queryKeys.pantry(), 'list_pantry_items');

export const freezerQuery = commandQuery(queryKeys.freezer(), 'list_freezer_items');

export const freezerSummaryQuery = commandQuery(queryKeys.freezerSummary(), 'get_freezer_summary');

export const mealsQuery = (weekStart: string, weekEnd: string) =>
  commandQuery(queryKeys.meals(weekStart, weekEnd), 'list_meals_for_week', { weekStart, weekEnd });

export const mealIngredientsQuery = (mealId: number) =>
  commandQuery(queryKeys.mealIngredients(mealId), 'list_meal_ingredients', { mealId });
