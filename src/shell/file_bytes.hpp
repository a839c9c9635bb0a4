#pragma once
#include <filesystem>
#include <string>

#include "error.hpp"

namespace fennmoor::shell {

// The whole file; a failure is AppError::Io with the system's message.
Result<std::string> read_file_bytes(const std::filesystem::path& path);

}  // namespace fennmoor::shell
