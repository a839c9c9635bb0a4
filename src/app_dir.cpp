#include "app_dir.hpp"

#include <cstdlib>

#include "db/app_dir.hpp"

namespace fennmoor {

std::optional<std::filesystem::path> platform_app_data_folder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg);
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share";
    return std::nullopt;
}

Result<std::filesystem::path> resolve_app_dir(const App& app) {
    // Joined in place: a path copied is every one of its components copied.
    auto dir = app.app_data_folder();
    if (!dir) return std::unexpected(AppError::app_data_dir_missing());
    *dir /= kIdentifier;
    if (auto r = db::ensure_folder(*dir); !r) return forward_error(r);
    return std::move(*dir);
}

Result<std::filesystem::path> attachments_dir(const App& app) {
    // An attachments folder whose metadata can be read lies in a data directory whose metadata
    // can be read: one look checks both, and only a folder found missing is resolved step by step.
    if (auto base = app.app_data_folder()) {
        (*base /= kIdentifier) /= db::kAttachmentsFolderName;
        if (db::readable(*base)) return std::move(*base);
    }
    auto dir = resolve_app_dir(app);
    if (!dir) return dir;
    return db::attachments_dir(std::move(*dir));
}

Result<std::filesystem::path> database_file(const App& app) {
    auto dir = resolve_app_dir(app);
    if (!dir) return dir;
    *dir /= db::kDatabaseFileName;
    return dir;
}

}  // namespace fennmoor
