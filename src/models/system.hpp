/*
 * Declares one record carrying the application and schema versions, the storage paths and the
 * database size in bytes.
 */
#pragma once
#include <cstdint>
#include <string>

#include "ipc/record.hpp"

namespace fennmoor::models {

FENNMOOR_RECORD(AppInfo,
    (std::string, app_version),
    (std::int32_t, schema_version),
    (std::string, db_path),
    (std::string, attachments_dir),
    (std::uint64_t, db_size_bytes));

}  // namespace fennmoor::models
