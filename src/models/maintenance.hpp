#pragma once
// Records and payloads of home maintenance: tasks with their search hits, recurring annual jobs,
// projects and the materials bought for them. Field order is the order on the command interface
// and, for the stored records, the column order of their SELECTs.
#include <cstdint>
#include <optional>
#include <string>

#include "db/columns.hpp"
#include "ipc/record.hpp"

namespace fennmoor::models {

// The project's title and the photo count are read with the task; the count goes through the
// attachments' (entity_type, entity_id) index, one probe per task.
FENNMOOR_TABLE(MaintenanceTask, MaintenanceTaskUpsert,
    (std::int64_t, id, key),
    (std::string, title),
    (std::string, category),
    (std::string, priority),
    (std::string, location),
    (std::string, description),
    (std::string, status),
    (std::string, opened_at),
    (std::optional<std::string>, completed_at),
    (double, cost),
    (std::optional<std::int64_t>, project_id),
    (std::optional<std::string>, project_title, read),
    (std::int64_t, attachment_count, read),
    (std::string, created_at, read),
    (std::string, updated_at, read));
constexpr db::Columns columns_of(const MaintenanceTask*) {
    return {.table = "maintenance_tasks",
            .alias = "t",
            .joins = "LEFT JOIN maintenance_projects p ON p.id = t.project_id",
            .joined = {{{"project_title", "p.title"},
                        {"attachment_count",
                         "(SELECT COUNT(*) FROM attachments a WHERE a.entity_type='maintenance_task' "
                         "AND a.entity_id = t.id)"}}},
            .stamps = db::Stamps::Both};
}

// The snippet is an excerpt of the description with the matched words marked.
FENNMOOR_RECORD(MaintenanceTaskHit,
    (std::int64_t, id),
    (std::string, title),
    (std::string, status),
    (std::string, category),
    (std::string, location),
    (std::string, snippet));

// days_until_due is counted from today's UTC date on every read, never stored.
FENNMOOR_TABLE(AnnualMaintenance, AnnualMaintenanceUpsert,
    (std::int64_t, id, key),
    (std::string, name),
    (std::string, category),
    (std::int64_t, recurrence_interval_days),
    (std::optional<std::string>, last_completed),
    (std::optional<std::string>, next_due),
    (std::string, notes),
    (std::optional<std::int64_t>, days_until_due, derived),
    (std::string, created_at, read),
    (std::string, updated_at, read));
constexpr db::Columns columns_of(const AnnualMaintenance*) {
    return {.table = "annual_maintenance", .stamps = db::Stamps::Both};
}

FENNMOOR_TABLE(MaintenanceProject, MaintenanceProjectUpsert,
    (std::int64_t, id, key),
    (std::string, title),
    (std::string, category),
    (std::optional<std::string>, start_date),
    (std::optional<std::string>, completion_date),
    (bool, is_diy),
    (double, total_cost),
    (double, hours_spent),
    (std::string, contractor_name),
    (std::string, contractor_contact),
    (std::string, notes),
    (std::int64_t, task_count, read),
    (std::int64_t, material_count, read),
    (std::string, created_at, read),
    (std::string, updated_at, read));
constexpr db::Columns columns_of(const MaintenanceProject*) {
    return {
        .table = "maintenance_projects",
        .alias = "p",
        .joined = {{{"task_count", "(SELECT COUNT(*) FROM maintenance_tasks mt WHERE mt.project_id = p.id)"},
                    {"material_count", "(SELECT COUNT(*) FROM maintenance_materials mm WHERE mm.project_id = p.id)"}}},
        .stamps = db::Stamps::Both};
}

FENNMOOR_TABLE(MaintenanceMaterial, MaintenanceMaterialUpsert,
    (std::int64_t, id, key),
    (std::string, name),
    (std::string, type),
    (std::string, brand),
    (std::string, sku),
    (std::string, color_or_spec),
    (std::string, location_used),
    (std::optional<std::string>, purchase_date),
    (std::string, vendor),
    (std::optional<std::int64_t>, project_id),
    (std::optional<std::string>, project_title, read),
    (std::string, notes),
    (std::string, created_at, read),
    (std::string, updated_at, read));
constexpr db::Columns columns_of(const MaintenanceMaterial*) {
    return {.table = "maintenance_materials",
            .alias = "m",
            .joins = "LEFT JOIN maintenance_projects p ON p.id = m.project_id",
            .joined = {{{"project_title", "p.title"}}},
            .stamps = db::Stamps::Both};
}

}  // namespace fennmoor::models
