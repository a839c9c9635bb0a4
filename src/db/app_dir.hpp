#pragma once
// The data directory, its attachments folder and its database file, resolved afresh (folders
// created when missing) at every call, so a folder deleted while the program runs comes back at
// its next use.
#include <filesystem>

#include "app_handle.hpp"
#include "error.hpp"

namespace fennmoor::db {

inline constexpr const char* kAttachmentsFolderName = "attachments";
inline constexpr const char* kDatabaseFileName = "fennmoor.db";

Result<std::filesystem::path> resolve_app_dir(const App& app);
Result<std::filesystem::path> attachments_dir(const App& app);
// The attachments folder of a data directory already resolved.
Result<std::filesystem::path> attachments_dir(std::filesystem::path app_dir);
Result<std::filesystem::path> database_file(const App& app);

}  // namespace fennmoor::db
