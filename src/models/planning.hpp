#pragma once
// Records and payloads of seasonal planning: annual goals, seasonal to-do tasks and the result of
// seeding a season, the succession template, and the year at a glance. Field order is the order
// on the command interface and, for the stored records, the column order of their SELECTs.
// The plantings a succession template makes are the garden's own (models/garden.hpp).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/columns.hpp"
#include "ipc/record.hpp"

namespace fennmoor::models {

FENNMOOR_TABLE(AnnualGoal, AnnualGoalUpsert,
    (std::int64_t, id, key),
    (std::int64_t, year),
    (std::string, description),
    (std::string, category),
    (std::optional<std::string>, target_date),
    (std::int64_t, progress_percent),
    (std::string, notes),
    (std::string, created_at, read),
    (std::string, updated_at, read));
constexpr db::Columns columns_of(const AnnualGoal*) { return {.table = "annual_goals", .stamps = db::Stamps::Both}; }

// Completion and the rollover link are not the payload's: a write keeps them as they are.
FENNMOOR_TABLE(SeasonalTask, SeasonalTaskUpsert,
    (std::int64_t, id, key),
    (std::int64_t, year),
    (std::string, season),
    (std::string, title),
    (std::string, description),
    (bool, completed, read),
    (std::optional<std::string>, completed_at, read),
    (std::optional<std::int64_t>, rolled_over_from_id, read),
    (std::string, created_at, read),
    (std::string, updated_at, read));
constexpr db::Columns columns_of(const SeasonalTask*) {
    return {.table = "seasonal_tasks", .stamps = db::Stamps::Both};
}

FENNMOOR_RECORD(SeedSeasonalResult,
    (std::int64_t, rolled_over),
    (std::int64_t, templates_applied));

// One series of plantings of one crop, sown every `interval_weeks` ISO weeks from `first_week`
// up to `last_week` of the ISO year `year`. The offsets count days from each sowing.
FENNMOOR_RECORD(SuccessionTemplate,
    (std::int64_t, crop_id),
    (std::int64_t, year),
    (std::optional<std::int64_t>, bed_id),
    (std::int64_t, first_week),
    (std::int64_t, last_week),
    (std::int64_t, interval_weeks),
    (std::optional<std::int64_t>, transplant_offset_days),
    (std::int64_t, harvest_offset_days),
    (std::int64_t, harvest_window_days),
    (std::optional<std::int64_t>, quantity_per_planting),
    (std::string, notes));

// `months` holds twelve values, January first; their unit depends on `kind`.
FENNMOOR_RECORD(YearAtAGlanceRow,
    (std::string, label),
    (std::string, kind),
    (std::string, color),
    (std::vector<double>, months));

FENNMOOR_RECORD(YearAtAGlance,
    (std::int64_t, year),
    (std::vector<YearAtAGlanceRow>, rows));

}  // namespace fennmoor::models
