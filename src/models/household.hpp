#pragma once
// Records and payloads of the household stores: pantry items, freezer items with the capacity
// summary, planned meals and the ingredients they draw from stock. Field order is the order on
// the command interface and, for the stored records, the column order of their SELECTs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/columns.hpp"
#include "ipc/record.hpp"

namespace fennmoor::models {

FENNMOOR_TABLE(PantryItem, PantryItemUpsert,
    (std::int64_t, id, key),
    (std::string, name),
    (std::string, category),
    (double, quantity),
    (std::string, unit),
    (std::string, location),
    (std::optional<std::string>, date_added),
    (std::optional<std::string>, expiration),
    (bool, is_home_canned),
    (std::optional<std::string>, canning_date),
    (std::optional<std::string>, canning_batch),
    (std::optional<double>, headspace_inches),
    (std::optional<std::string>, processing_method),
    (std::string, notes),
    (std::string, created_at, read),
    (std::string, updated_at, read),
    (std::optional<std::int64_t>, age_days, derived));
constexpr db::Columns columns_of(const PantryItem*) { return {.table = "pantry_items", .stamps = db::Stamps::Both}; }

FENNMOOR_TABLE(FreezerItem, FreezerItemUpsert,
    (std::int64_t, id, key),
    (std::string, cut),
    (std::string, source),
    (std::string, source_name),
    (std::optional<std::string>, date_frozen),
    (double, weight_lbs),
    (std::int64_t, package_count),
    (std::string, notes),
    (std::string, created_at, read),
    (std::string, updated_at, read),
    (std::optional<double>, age_months, derived),
    (std::optional<std::string>, age_warning, derived));
constexpr db::Columns columns_of(const FreezerItem*) { return {.table = "freezer_items", .stamps = db::Stamps::Both}; }

// What the capacity meter shows: every item, their totals and the stated capacity.
FENNMOOR_RECORD(FreezerSummary,
    (double, total_weight_lbs),
    (std::int64_t, total_packages),
    (double, capacity_lbs),
    (std::vector<FreezerItem>, items));

// A second meal for a taken date and meal type overwrites that meal's texts and keeps the rest.
FENNMOOR_TABLE(Meal, MealUpsert,
    (std::int64_t, id, key),
    (std::string, date),
    (std::string, meal_type),
    (std::string, description),
    (std::string, notes),
    (bool, consumed, read),
    (std::optional<std::string>, consumed_at, read),
    (std::string, created_at, read),
    (std::string, updated_at, read),
    (std::int64_t, ingredient_count, read));
constexpr db::Columns columns_of(const Meal*) {
    return {.table = "meals",
            .alias = "m",
            .joined = {{{"ingredient_count", "(SELECT COUNT(*) FROM meal_ingredients mi WHERE mi.meal_id = m.id)"}}},
            .stamps = db::Stamps::Both,
            .conflict = "date, meal_type"};
}

// The label and unit come from the source item; an item deleted since reads "deleted".
// Adding an ingredient only inserts; created_at is the column's default.
FENNMOOR_TABLE(MealIngredient, MealIngredientAdd,
    (std::int64_t, id, read),
    (std::int64_t, meal_id),
    (std::string, source_type),
    (std::int64_t, source_id),
    (std::string, source_label, read),
    (double, quantity),
    (std::string, unit, read),
    (std::string, notes),
    (std::string, created_at, read));
constexpr db::Columns columns_of(const MealIngredient*) {
    return {.table = "meal_ingredients",
            .alias = "mi",
            .joins =
                "LEFT JOIN pantry_items p ON mi.source_type = 'pantry' AND p.id = mi.source_id "
                "LEFT JOIN freezer_items f ON mi.source_type = 'freezer' AND f.id = mi.source_id",
            .joined = {{{"source_label",
                         "(CASE mi.source_type WHEN 'pantry' THEN COALESCE(p.name, 'deleted') "
                         "WHEN 'freezer' THEN COALESCE(f.cut, 'deleted') ELSE mi.source_type END)"},
                        {"unit",
                         "(CASE mi.source_type WHEN 'pantry' THEN COALESCE(p.unit, '') "
                         "WHEN 'freezer' THEN 'lbs' ELSE '' END)"}}}};
}

}  // namespace fennmoor::models
