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

// Whether the metadata of `path` can be read: one system call.
bool readable(const std::filesystem::path& path) {
    std::error_code ec;
    const auto found = std::filesystem::status(path, ec);
    return !ec && std::filesystem::exists(found);
}

Result<void> ensure_folder(const std::filesystem::path& path) {
    if (readable(path)) return {};
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return std::unexpected(AppError::io(ec));
    return {};
}

}  // namespace

Result<std::filesystem::path> resolve_app_dir(const App& app) {
    // Joined in place: a path copied is every one of its components copied.
    auto dir = app.app_data_folder();
    if (!dir) return std::unexpected(AppError::app_data_dir_missing());
    *dir /= kIdentifier;
    if (auto r = ensure_folder(*dir); !r) return forward_error(r);
    return std::move(*dir);
}

Result<std::filesystem::path> attachments_dir(std::filesystem::path app_dir) {
    app_dir /= kAttachmentsFolderName;
    if (auto r = ensure_folder(app_dir); !r) return forward_error(r);
    return app_dir;
}

Result<std::filesystem::path> attachments_dir(const App& app) {
    // An attachments folder whose metadata can be read lies in a data directory whose metadata
    // can be read: one look checks both, and only a folder found missing is resolved step by step.
    if (auto base = app.app_data_folder()) {
        (*base /= kIdentifier) /= kAttachmentsFolderName;
        if (readable(*base)) return std::move(*base);
    }
    auto dir = resolve_app_dir(app);
    if (!dir) return dir;
    return attachments_dir(std::move(*dir));
}

Result<std::filesystem::path> database_file(const App& app) {
    auto dir = resolve_app_dir(app);
    if (!dir) return dir;
    *dir /= kDatabaseFileName;
    return dir;
}

}  // namespace fennmoor::db
