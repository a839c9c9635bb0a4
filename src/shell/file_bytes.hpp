#pragma once
#include <filesystem>
#include <string>

#include "error.hpp"

namespace fennmoor::shell {

// The whole of a regular file; anything else (a FIFO, a device, a folder) is refused without
// being read, so that a read of what the page names can never hang the main thread.
Result<std::string> read_file_bytes(const std::filesystem::path& path);

}  // namespace fennmoor::shell
