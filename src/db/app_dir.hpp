#pragma once
// The data directory and its attachments folder, resolved afresh and created when missing at
// every call, so a folder deleted while the program runs comes back at its next use.
#include <filesystem>

#include "app_handle.hpp"
#include "error.hpp"

namespace fennmoor::db {

Result<std::filesystem::path> resolve_app_dir(const App& app);
Result<std::filesystem::path> attachments_dir(const App& app);
// The attachments folder of a data directory already resolved.
Result<std::filesystem::path> attachments_dir(std::filesystem::path app_dir);

}  // namespace fennmoor::db
