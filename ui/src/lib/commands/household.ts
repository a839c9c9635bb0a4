import { invokeCommand } from '../invoke';
import type { FreezerItemUpsert, MealIngredientAdd, MealUpsert, PantryItemUpsert } from '../shapes';

/** Each item with its age in days since it was added. */
export const listPantryItems = () => invokeCommand('list_pantry_items');
export const upsertPantryItem = (payload: PantryItemUpsert) => invokeCommand('upsert_pantry_item', { payload });
export const deletePantryItem = (id: number) => invokeCommand('delete_pantry_item', { id });

/** Each item with its age in months since it was frozen and that age's warning. */
export const listFreezerItems = () => invokeCommand('list_freezer_items');
/** The items with their total weight and packages, and the stated capacity. */
export const getFreezerSummary = () => invokeCommand('get_freezer_summary');
export const upsertFreezerItem = (payload: FreezerItemUpsert) => invokeCommand('upsert_freezer_item', { payload });
export const deleteFreezerItem = (id: number) => invokeCommand('delete_freezer_item', { id });
export const setFreezerCapacity = (capacityLbs: number) => invokeCommand('set_freezer_capacity', { capacityLbs });

/** The meals dated from `weekStart` to `weekEnd`, both local "yyyy-MM-dd" days. */
export const listMealsForWeek = (weekStart: string, weekEnd: string) =>
  invokeCommand('list_meals_for_week', { weekStart, weekEnd });
export const upsertMeal = (payload: MealUpsert) => invokeCommand('upsert_meal', { payload });
export const deleteMeal = (id: number) => invokeCommand('delete_meal', { id });
/** Cooking deducts the meal's ingredients from pantry and freezer stock; un-cooking restores nothing. */
export const setMealConsumed = (id: number, consumed: boolean) => invokeCommand('set_meal_consumed', { id, consumed });
export const listMealIngredients = (mealId: number) => invokeCommand('list_meal_ingredients', { mealId });
export const addMealIngredient = (payload: MealIngredientAdd) => invokeCommand('add_meal_ingredient', { payload });
export const deleteMealIngredient = (id: number) => invokeCommand('delete_meal_ingredient', { id });
