/*
 * Keeps the meal plan and its ingredients, and moves pantry and freezer stock when a meal is
 * cooked. Most commands are a single query or upsert; the real work is in set_consumed_impl. It
 * compares the stored flag with the wanted one and, when they differ, passes two steps to
 * write_checked: the write, which is cook or a plain clearing of the flag, and check_stock, which
 * looks over the items the write moved. The ingredient list that cook returns is what links the
 * two steps.
 */
#include "commands/meals.hpp"

#include <string>
#include <tuple>
#include <vector>

#include "clock.hpp"
#include "commands/freezer.hpp"
#include "commands/pantry.hpp"
#include "db/checked_write.hpp"
#include "db/query.hpp"

namespace fennmoor::commands::meals {
namespace {

using Ingredients = std::vector<std::tuple<std::string, std::int64_t, double>>;

// The stock moves and the meal's own update, on the caller's open transaction; the ingredients
// that moved stock.
Result<Ingredients> cook(const db::Connection& conn, std::int64_t id) {
    // The ingredients are read in full before the first stock write, so no SELECT is still being
    // stepped while the loop updates rows.
    auto ingredients =
        db::query(conn, "SELECT source_type, source_id, quantity FROM meal_ingredients WHERE meal_id = ?1",
                  db::read_columns<std::string, std::int64_t, double>, id);
    if (!ingredients) return forward_error(ingredients);
    // One timestamp serves the freezer deductions and the meal itself; the pantry takes its own.
    const std::string now = clock::now_iso();
    for (const auto& [source_type, source_id, quantity] : *ingredients) {
        Result<void> deducted;
        // A pantry item holding 5 goes to 3 for a quantity of 2, and to 0 for a quantity of 8, so
        // short stock does not stop the cooking. A source_type other than these two does stop it.
        if (source_type == "pantry")
            deducted = pantry::decrement_impl(conn, source_id, quantity);
        else if (source_type == "freezer")
            deducted = freezer::deduct_impl(conn, source_id, quantity, now);
        else
            return std::unexpected(AppError::other("unknown ingredient source_type: " + shown_value(source_type)));
        // Earlier ingredients may already be deducted at this point, so the error has to reach the
        // caller for the whole write to be dropped.
        if (!deducted) return forward_error(deducted);
    }
    // ?1 is used twice, which makes consumed_at and updated_at the same instant.
    auto marked =
        db::execute(conn, "UPDATE meals SET consumed = 1, consumed_at = ?1, updated_at = ?1 WHERE id = ?2", now, id);
    if (!marked) return forward_error(marked);
    return std::move(*ingredients);
}

// An amount may be negative and so raise stock: stock raised past the largest number is refused,
// for the pantry's list, the freezer's list and its summary would fail on it. Any other amount
// lowers stock towards 0 and cannot.
Result<void> check_stock(const db::Connection& conn, const Ingredients& moved) {
    bool from_freezer = false;
    for (const auto& [source_type, source_id, quantity] : moved) {
        // A quantity of -3 on a pantry stock of 5 stores 8, and only such raises need a look at
        // the stored row.
        if (quantity >= 0) continue;
        const bool freezer = source_type == "freezer";
        auto checked = freezer ? db::check_row<models::FreezerItem>(conn, source_id)
                               : db::check_row<models::PantryItem>(conn, source_id);
        if (!checked) return checked;
        // The freezer summary spans items, so it is checked once after the loop, and only if a
        // freezer item was raised.
        from_freezer = from_freezer || freezer;
    }
    return from_freezer ? freezer::check_summary(conn) : Result<void>{};
}

}  // namespace

Result<ipc::Encoded<std::vector<models::Meal>>> list_meals_for_week(db::Db& db, const ListMealsForWeekArgs& args) {
    static const std::string sql =
        db::select_sql<models::Meal>() + " WHERE m.date >= ?1 AND m.date <= ?2 ORDER BY m.date, m.meal_type";
    return db.with_conn([&](db::Connection& conn) {
        return db::query_json(conn, sql, db::row_of<models::Meal>, args.week_start, args.week_end);
    });
}

Result<models::Meal> upsert_meal(db::Db& db, const ipc::PayloadArgs<models::MealUpsert>& args) {
    return db.with_conn([&](db::Connection& conn) -> Result<models::Meal> {
        const std::string now = clock::now_iso();
        auto written = db::upsert_row(conn, args.payload, now);
        if (!written) return forward_error(written);
        // A sent id names the row directly. Without one, the meal is found by its date and
        // meal_type, which together hold one meal.
        if (args.payload.id) {
            return db::query_one(conn, db::select_by_id_sql<models::Meal>(), db::row_of<models::Meal>,
                                 *args.payload.id);
        }
        // An insert that met a taken slot updated that meal and set no new row id.
        auto id = db::query_one(
            conn, "SELECT id FROM meals WHERE date = ?1 AND meal_type = ?2",
            [](const db::Statement& row) { return row.get_int(0); }, args.payload.date, args.payload.meal_type);
        if (!id) return forward_error(id);
        return db::query_one(conn, db::select_by_id_sql<models::Meal>(), db::row_of<models::Meal>, *id);
    });
}

Result<void> delete_meal(db::Db& db, const ipc::IdArgs& args) { return db::delete_by_id<models::Meal>(db, args.id); }

Result<models::Meal> set_consumed_impl(const db::Connection& conn, std::int64_t id, bool consumed) {
    auto stored = db::query_one(
        conn, "SELECT consumed FROM meals WHERE id = ?1", [](const db::Statement& row) { return row.get_int(0); }, id);
    if (!stored) return forward_error(stored);
    const bool cooked = *stored != 0;
    // Asking for the state the meal is already in writes nothing. Without this test, marking a
    // cooked meal as consumed a second time would deduct its ingredients twice.
    if (consumed != cooked) {
        auto changed = db::write_checked(
            conn,
            [&]() -> Result<Ingredients> {
                // Clearing the flag puts no stock back, so cooking the meal again afterwards
                // deducts the ingredients again.
                if (consumed) return cook(conn, id);
                auto marked = db::execute(
                    conn, "UPDATE meals SET consumed = 0, consumed_at = NULL, updated_at = ?1 WHERE id = ?2",
                    clock::now_iso(), id);
                if (!marked) return forward_error(marked);
                // No stock moved, so check_stock gets an empty list and passes.
                return Ingredients{};
            },
            [&](const Ingredients& moved) { return check_stock(conn, moved); });
        if (!changed) return forward_error(changed);
    }
    // The meal is read back whether or not anything changed, so a repeated request gets the same
    // kind of answer.
    return db::query_one(conn, db::select_by_id_sql<models::Meal>(), db::row_of<models::Meal>, id);
}

Result<models::Meal> set_meal_consumed(db::Db& db, const SetMealConsumedArgs& args) {
    return db.with_conn([&](db::Connection& conn) { return set_consumed_impl(conn, args.id, args.consumed); });
}

Result<ipc::Encoded<std::vector<models::MealIngredient>>> list_meal_ingredients(db::Db& db,
                                                                                const ListMealIngredientsArgs& args) {
    // The id settles the order of ingredients that share a created_at.
    static const std::string sql =
        db::select_sql<models::MealIngredient>() + " WHERE mi.meal_id = ?1 ORDER BY mi.created_at, mi.id";
    return db.with_conn([&](db::Connection& conn) {
        return db::query_json(conn, sql, db::row_of<models::MealIngredient>, args.meal_id);
    });
}

Result<models::MealIngredient> add_meal_ingredient(db::Db& db,
                                                   const ipc::PayloadArgs<models::MealIngredientAdd>& args) {
    // Refusing other values on entry matters because cook fails on them, and one such ingredient
    // would keep the whole meal from being cooked.
    if (args.payload.source_type != "pantry" && args.payload.source_type != "freezer") {
        return std::unexpected(AppError::other("source_type must be pantry or freezer"));
    }
    return db.with_conn([&](db::Connection& conn) {
        return db::upsert_read_back(conn, args.payload, {}, db::row_of<models::MealIngredient>, "ingredient missing");
    });
}

Result<void> delete_meal_ingredient(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<models::MealIngredient>(db, args.id);
}

void register_commands(ipc::CommandTable& table) {
    table.add("list_meals_for_week", &list_meals_for_week);
    table.add("upsert_meal", &upsert_meal);
    table.add("delete_meal", &delete_meal);
    table.add("set_meal_consumed", &set_meal_consumed);
    table.add("list_meal_ingredients", &list_meal_ingredients);
    table.add("add_meal_ingredient", &add_meal_ingredient);
    table.add("delete_meal_ingredient", &delete_meal_ingredient);
}

}  // namespace fennmoor::commands::meals
