import { invokeCommand } from '../invoke';

/** Each item with its age in days since it was added. */
export const listPantryItems = () => invokeCommand('list_pantry_items');

/** Each item with its age in months since it was frozen and that age's warning. */
export const listFreezerItems = () => invokeCommand('list_freezer_items');
/** The items with their total weight and packages, and the stated capacity. */
export const getFreezerSummary = () => invokeCommand('get_freezer_summary');

/** The meals dated from `weekStart` to `weekEnd`, both local "yyyy-MM-dd" days. */
export const listMealsForWeek = (weekStart: string, weekEnd: string) =>
  invokeCommand('list_meals_for_week', { weekStart, weekEnd });
export const listMealIngredients = (mealId: number) => invokeCommand('list_meal_ingredients', { mealId });
