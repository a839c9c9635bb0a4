/*
 * Declares the maintenance commands in two layers, together with the argument types they take. The
 * functions on db::Db are the ones entered in the command table, and they fetch a connection
 * themselves. The _impl functions take a connection the caller already holds and plain values, so
 * the same logic can run without the command layer. Errors travel back in Result in both layers.
 */
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/maintenance.hpp"

namespace fennmoor::commands::maintenance {

// Without a status the list holds open and done tasks alike, done ones last.
FENNMOOR_ARGS(ListMaintenanceTasksArgs, (std::optional<std::string>, status));
Result<ipc::Encoded<std::vector<models::MaintenanceTask>>> list_maintenance_tasks(db::Db& db,
                                                                                  const ListMaintenanceTasksArgs& args);
FENNMOOR_ARGS(ListMaintenanceTasksForProjectArgs, (std::int64_t, project_id));
Result<ipc::Encoded<std::vector<models::MaintenanceTask>>> list_maintenance_tasks_for_project(
    db::Db& db, const ListMaintenanceTasksForProjectArgs& args);
// The stored completion date follows the status: it is dropped unless the task is done, and filled
// with today's date when a done task comes without one.
Result<models::MaintenanceTask> upsert_maintenance_task(db::Db& db,
                                                        const ipc::PayloadArgs<models::MaintenanceTaskUpsert>& args);
// The limit may be left out, and the search module's default then applies.
FENNMOOR_ARGS(SearchMaintenanceTasksArgs, (std::string, query), (std::optional<std::int64_t>, limit));
Result<std::vector<models::MaintenanceTaskHit>> search_maintenance_tasks(db::Db& db,
                                                                         const SearchMaintenanceTasksArgs& args);
Result<void> delete_maintenance_task(db::Db& db, const ipc::IdArgs& args);

Result<ipc::Encoded<std::vector<models::AnnualMaintenance>>> list_annual_maintenance(db::Db& db);
// When next_due is left out, it is worked out from last_completed plus the recurrence interval; a
// next_due that is sent wins over that.
Result<models::AnnualMaintenance> upsert_annual_maintenance(
    db::Db& db, const ipc::PayloadArgs<models::AnnualMaintenanceUpsert>& args);
// Cost and notes describe this one completion: they end up on the logged task, not on the annual
// job.
FENNMOOR_ARGS(CompleteAnnualMaintenanceArgs, (std::int64_t, id), (double, cost), (std::string, notes));
Result<models::AnnualMaintenance> complete_annual_maintenance(db::Db& db, const CompleteAnnualMaintenanceArgs& args);
Result<void> delete_annual_maintenance(db::Db& db, const ipc::IdArgs& args);

Result<ipc::Encoded<std::vector<models::MaintenanceProject>>> list_maintenance_projects(db::Db& db);
// A missing project is an empty optional, not an error.
Result<std::optional<models::MaintenanceProject>> get_maintenance_project(db::Db& db, const ipc::IdArgs& args);
Result<models::MaintenanceProject> upsert_maintenance_project(
    db::Db& db, const ipc::PayloadArgs<models::MaintenanceProjectUpsert>& args);
Result<void> delete_maintenance_project(db::Db& db, const ipc::IdArgs& args);

// Leaving out project_id lists materials across projects.
FENNMOOR_ARGS(ListMaintenanceMaterialsArgs, (std::optional<std::int64_t>, project_id));
Result<ipc::Encoded<std::vector<models::MaintenanceMaterial>>> list_maintenance_materials(
    db::Db& db, const ListMaintenanceMaterialsArgs& args);
Result<models::MaintenanceMaterial> upsert_maintenance_material(
    db::Db& db, const ipc::PayloadArgs<models::MaintenanceMaterialUpsert>& args);
Result<void> delete_maintenance_material(db::Db& db, const ipc::IdArgs& args);

// Applies the same completion date rule as the command and adds no transaction of its own.
Result<models::MaintenanceTask> upsert_task_impl(db::Connection& conn, const models::MaintenanceTaskUpsert& payload);
Result<std::vector<models::MaintenanceTaskHit>> search_tasks_impl(db::Connection& conn, const std::string& query,
                                                                  std::int64_t limit);
Result<models::AnnualMaintenance> upsert_annual_impl(db::Connection& conn,
                                                     const models::AnnualMaintenanceUpsert& payload);
// Begins and commits its own transaction on `conn`, unlike the other functions here that take a
// connection.
Result<models::AnnualMaintenance> complete_annual_impl(db::Connection& conn, std::int64_t id, const std::string& notes,
                                                       double cost);
Result<std::optional<models::MaintenanceProject>> get_project_impl(db::Connection& conn, std::int64_t id);

// Whole days from the UTC day `today` to `next_due` (negative when overdue); none without a
// due date or with one that is not a real YYYY-MM-DD day.
std::optional<std::int64_t> days_until(std::optional<std::string_view> next_due, std::chrono::sys_days today);

// Adds the commands above to `table` under their own function names.
void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::maintenance
