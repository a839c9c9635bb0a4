#pragma once
#include <filesystem>
#include <string>

#include "error.hpp"

namespace fennmoor::shell {

// The whole of a regular file; anything else (a FIFO, a device, a folder) is refused without
// being read, so that a read of what the page names can never hang the main thread, and so is
// any of the own files of the database `database`, without being opened.
Result<std::string> read_file_bytes(const std::filesystem::path& path, const std::filesystem::path& database);

}  // namespace fennmoor::shell
