#pragma once
// Making what was written into a folder durable, as the backup needs it before a copy takes its
// final name.
#include <filesystem>

#include "error.hpp"

namespace fennmoor::folders {

// The folder's own entries (names made, renamed or removed in it) on disk.
Result<void> sync_folder(const std::filesystem::path& folder);

// Everything written on the file system that holds `folder` on disk: one call for the many files
// and folders of a copied tree, where one sync for each would wait on the disk once for each.
Result<void> sync_file_system(const std::filesystem::path& folder);

}  // namespace fennmoor::folders
