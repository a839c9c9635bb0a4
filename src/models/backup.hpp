#pragma once
// The record of one backup.
#include <cstdint>
#include <optional>
#include <string>

#include "ipc/record.hpp"

namespace fennmoor::models {

// attachments_backup_path is none when no attachment file was copied; timestamp is taken when
// the copying has finished.
FENNMOOR_RECORD(BackupResult,
    (std::string, backup_path),
    (std::optional<std::string>, attachments_backup_path),
    (std::uint64_t, db_size_bytes),
    (std::uint64_t, attachments_copied),
    (std::string, timestamp));

}  // namespace fennmoor::models
