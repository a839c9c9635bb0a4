#include "db/app_dir.hpp"

#include <cstdlib>

namespace fennmoor {

std::optional<std::filesystem::path> platform_app_data_folder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg);
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share";
    return std::nullopt;
}

}  // namespace fennmoor

namespace fennmoor::db {
namespace {

Result<void> ensure_folder(const std::filesystem::path& path) {
    std::error_code ec;
    (void)std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(path, ec)) return {};
    std::filesystem::create_directories(path, ec);
    if (ec) return std::unexpected(AppError::io(ec));
    return {};
}

}  // namespace

Result<std::filesystem::path> resolve_app_dir(const App& app) {
    const auto base = app.app_data_folder();
    if (!base) return std::unexpected(AppError::app_data_dir_missing());
    auto dir = *base / kIdentifier;
    if (auto r = ensure_folder(dir); !r) return std::unexpected(r.error());
    return dir;
}

Result<std::filesystem::path> attachments_dir(const std::filesystem::path& app_dir) {
    auto path = app_dir / "attachments";
    if (auto r = ensure_folder(path); !r) return std::unexpected(r.error());
    return path;
}

Result<std::filesystem::path> attachments_dir(const App& app) {
    auto dir = resolve_app_dir(app);
    if (!dir) return dir;
    return attachments_dir(*dir);
}

}  // namespace fennmoor::db
