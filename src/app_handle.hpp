#pragma once
// The application handle that commands and the setup step receive: how to find the per-user
// data directory, and the shared state registered at setup.
#include <filesystem>
#include <functional>
#include <optional>

#include "db/handle.hpp"

namespace fennmoor {

inline constexpr const char* kProductName = "Fennmoor";
inline constexpr const char* kVersion = "0.1.0";
inline constexpr const char* kIdentifier = "com.brackmerefarm.fennmoor";

// The platform's per-user application-data folder: $XDG_DATA_HOME when set and absolute, else
// $HOME/.local/share; none when neither names one.
std::optional<std::filesystem::path> platform_app_data_folder();

struct App {
    std::function<std::optional<std::filesystem::path>()> app_data_folder = platform_app_data_folder;
    db::DbHandle db;  // registered by the setup step under "db"
};

}  // namespace fennmoor
