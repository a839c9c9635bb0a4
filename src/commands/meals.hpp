#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "db/handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/household.hpp"

namespace fennmoor::commands::meals {

FENNMOOR_ARGS(ListMealsForWeekArgs, (std::string, week_start), (std::string, week_end));
// The meals dated from `week_start` to `week_end`, both included, compared as text.
Result<ipc::Encoded<std::vector<models::Meal>>> list_meals_for_week(db::Db& db, const ListMealsForWeekArgs& args);
Result<models::Meal> upsert_meal(db::Db& db, const ipc::PayloadArgs<models::MealUpsert>& args);
Result<void> delete_meal(db::Db& db, const ipc::IdArgs& args);
FENNMOOR_ARGS(SetMealConsumedArgs, (std::int64_t, id), (bool, consumed));
// Cooking deducts every ingredient from its pantry or freezer item, with the meal's own update,
// all or nothing; un-cooking only clears the flag.
Result<models::Meal> set_meal_consumed(db::Db& db, const SetMealConsumedArgs& args);

FENNMOOR_ARGS(ListMealIngredientsArgs, (std::int64_t, meal_id));
Result<ipc::Encoded<std::vector<models::MealIngredient>>> list_meal_ingredients(db::Db& db,
                                                                                const ListMealIngredientsArgs& args);
Result<models::MealIngredient> add_meal_ingredient(db::Db& db, const ipc::PayloadArgs<models::MealIngredientAdd>& args);
Result<void> delete_meal_ingredient(db::Db& db, const ipc::IdArgs& args);

Result<models::Meal> set_consumed_impl(const db::Connection& conn, std::int64_t id, bool consumed);

void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::meals
