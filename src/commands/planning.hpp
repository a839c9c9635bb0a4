#pragma once
// Seasonal planning: annual goals, seasonal to-do tasks with their templates and rollover,
// succession plantings made from a template, and the year at a glance.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/planning.hpp"

namespace fennmoor::commands::planning {

Result<ipc::Encoded<std::vector<models::AnnualGoal>>> list_annual_goals(db::Db& db, const ipc::YearArgs& args);
Result<models::AnnualGoal> upsert_annual_goal(db::Db& db, const ipc::PayloadArgs<models::AnnualGoalUpsert>& args);
Result<void> delete_annual_goal(db::Db& db, const ipc::IdArgs& args);

FENNMOOR_ARGS(ListSeasonalTasksArgs, (std::int64_t, year), (std::string, season));
Result<ipc::Encoded<std::vector<models::SeasonalTask>>> list_seasonal_tasks(db::Db& db,
                                                                            const ListSeasonalTasksArgs& args);
Result<models::SeasonalTask> upsert_seasonal_task(db::Db& db, const ipc::PayloadArgs<models::SeasonalTaskUpsert>& args);
FENNMOOR_ARGS(SetSeasonalTaskCompleteArgs, (std::int64_t, id), (bool, completed));
Result<models::SeasonalTask> set_seasonal_task_complete(db::Db& db, const SetSeasonalTaskCompleteArgs& args);
Result<void> delete_seasonal_task(db::Db& db, const ipc::IdArgs& args);
FENNMOOR_ARGS(SeedSeasonalArgs,
    (std::int64_t, year),
    (std::string, season),
    (bool, include_templates),
    (bool, include_rollover));
Result<models::SeedSeasonalResult> seed_seasonal(db::Db& db, const SeedSeasonalArgs& args);

Result<std::vector<std::int64_t>> apply_succession_template(db::Db& db,
                                                            const ipc::PayloadArgs<models::SuccessionTemplate>& args);
Result<models::YearAtAGlance> get_year_at_a_glance(db::Db& db, const ipc::YearArgs& args);

Result<ipc::Encoded<std::vector<models::AnnualGoal>>> list_goals_impl(const db::Connection& conn, std::int64_t year);
Result<models::AnnualGoal> upsert_goal_impl(const db::Connection& conn, models::AnnualGoalUpsert payload);
Result<ipc::Encoded<std::vector<models::SeasonalTask>>> list_tasks_impl(const db::Connection& conn, std::int64_t year,
                                                                        const std::string& season);
Result<models::SeasonalTask> upsert_task_impl(const db::Connection& conn, const models::SeasonalTaskUpsert& payload);
Result<models::SeasonalTask> set_task_complete_impl(const db::Connection& conn, std::int64_t id, bool completed);
// All or nothing: the copies of last year's open tasks of the season first, then its templates.
Result<models::SeedSeasonalResult> seed_season_impl(const db::Connection& conn, std::int64_t year,
                                                    const std::string& season, bool include_templates,
                                                    bool include_rollover);
// All or nothing: one planting per step of the series, their ids in week order.
Result<std::vector<std::int64_t>> apply_succession_template_impl(const db::Connection& conn,
                                                                 const models::SuccessionTemplate& payload);
Result<models::YearAtAGlance> year_at_a_glance_impl(const db::Connection& conn, std::int64_t year);

// Fails unless `season` is exactly one of "spring", "summer", "fall", "winter".
Result<void> validate_season(std::string_view season);
// The built-in task titles of a valid season, in the order they are added.
const std::vector<std::string_view>& season_templates(std::string_view season);

// The "YYYY-MM-DD" text `days` after `date` (before it when negative); fails for a text that is
// not a date and for a result outside the years 1 to 9999.
Result<std::string> offset_iso_date(std::string_view date, std::int64_t days);

// Each file registers its own commands: goals and seasonal tasks, succession templates
// (succession.cpp), the year at a glance (year_at_a_glance.cpp).
void register_commands(ipc::CommandTable& table);
void register_succession_commands(ipc::CommandTable& table);
void register_year_at_a_glance_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::planning
