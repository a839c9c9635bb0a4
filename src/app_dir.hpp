#pragma once
// The application's data directory, its attachments folder and its database file, found through
// the application handle's data-folder lookup and resolved afresh at every call.
#include <filesystem>

#include "app_handle.hpp"
#include "error.hpp"

namespace fennmoor {

Result<std::filesystem::path> resolve_app_dir(const App& app);
Result<std::filesystem::path> attachments_dir(const App& app);
Result<std::filesystem::path> database_file(const App& app);

}  // namespace fennmoor
