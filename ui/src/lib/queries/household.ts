import { commandQuery } from './commandQuery';

export const pantryQuery = commandQuery('list_pantry_items');

export const freezerQuery = commandQuery('list_freezer_items');

export const freezerSummaryQuery = commandQuery('get_freezer_summary');

export const mealsQuery = (weekStart: string, weekEnd: string) =>
  commandQuery('list_meals_for_week', { weekStart, weekEnd });

export const mealIngredientsQuery = (mealId: number) => commandQuery('list_meal_ingredients', { mealId });
