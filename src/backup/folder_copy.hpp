#pragma once
// A folder copied file by file inside the system, for the backup's copy of the attachments.
#include <cstdint>
#include <filesystem>

#include "error.hpp"

namespace fennmoor::commands::backup {

// Copies the tree under `source` into `destination`, sub-folders included, regular files only
// (symbolic links, devices, sockets and pipes are skipped); gives the number of files copied.
// A missing source copies nothing and creates nothing. What was copied before a failure stays.
Result<std::uint64_t> copy_dir_all(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace fennmoor::commands::backup
