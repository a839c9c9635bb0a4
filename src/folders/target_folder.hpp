#pragma once
// The folder that the backup or the export writes into, as named from outside.
#include <filesystem>
#include <string>
#include <string_view>

#include "error.hpp"

namespace fennmoor::folders {

// `folder` as a path, unless it is relative ("<what> is not an absolute path: <folder>"), holds a
// NUL (refused as not found: the system would read the path only up to it) or names the data
// directory or a place inside it ("<what> is inside the data directory: <folder>"). `what` opens
// the texts: "backup target", "export folder".
Result<std::filesystem::path> checked_target_folder(std::string_view what, const std::string& folder,
                                                    const std::filesystem::path& data_dir);

}  // namespace fennmoor::folders
