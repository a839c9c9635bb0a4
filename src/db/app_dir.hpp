#pragma once
// The folders of a data directory, resolved afresh (created when missing) at every call, so a
// folder deleted while the program runs comes back at its next use.
#include <filesystem>

#include "error.hpp"

namespace fennmoor::db {

inline constexpr const char* kAttachmentsFolderName = "attachments";
inline constexpr const char* kDatabaseFileName = "fennmoor.db";

// Whether the metadata of `path` can be read: one system call.
bool readable(const std::filesystem::path& path);
// Creates `path` and its parents when its metadata cannot be read.
Result<void> ensure_folder(const std::filesystem::path& path);
// The attachments folder of a data directory already resolved.
Result<std::filesystem::path> attachments_dir(std::filesystem::path app_dir);

}  // namespace fennmoor::db
