/*
 * Declares the commands for the week's planting jobs, for harvest events and for a year's harvest
 * totals.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "db/handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/garden.hpp"

namespace fennmoor::commands::harvest {

FENNMOOR_ARGS(ListWeekScheduleArgs, (std::string, week_start), (std::string, week_end));
// The dated jobs of every planting whose stored date text lies in [week_start, week_end].
Result<std::vector<models::ScheduleItem>> list_week_schedule(db::Db& db, const ListWeekScheduleArgs& args);
// Sorted by date, then kind. Takes its bounds unchecked; list_week_schedule first makes sure that
// both are dates.
Result<std::vector<models::ScheduleItem>> week_schedule_impl(const db::Connection& conn, const std::string& week_start,
                                                             const std::string& week_end);

// Also checks the year's roll-up after the write, and fails if the event would make it overflow.
Result<models::HarvestEvent> upsert_harvest_event(db::Db& db, const ipc::PayloadArgs<models::HarvestEventUpsert>& args);
FENNMOOR_ARGS(ListHarvestsForPlantingArgs, (std::int64_t, planting_id));
Result<ipc::Encoded<std::vector<models::HarvestEvent>>> list_harvests_for_planting(
    db::Db& db, const ListHarvestsForPlantingArgs& args);
Result<void> delete_harvest_event(db::Db& db, const ipc::IdArgs& args);

// A year without events gives a roll-up with empty lists.
Result<models::HarvestRollup> monthly_harvest_rollup(db::Db& db, const ipc::YearArgs& args);

void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::harvest
