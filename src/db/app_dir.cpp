/*
 * Checks for folders and creates them on demand, reporting a failed creation as an I/O error.
 */
#include "db/app_dir.hpp"

namespace fennmoor::db {

bool readable(const std::filesystem::path& path) {
    std::error_code ec;
    const auto found = std::filesystem::status(path, ec);
    // `status` reports a missing path through its result or the error code, so both are tested.
    return !ec && std::filesystem::exists(found);
}

Result<void> ensure_folder(const std::filesystem::path& path) {
    if (readable(path)) return {};
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return std::unexpected(AppError::io(ec));
    return {};
}

Result<std::filesystem::path> attachments_dir(std::filesystem::path app_dir) {
    // The parameter is a copy, so the caller's path stays unchanged.
    app_dir /= kAttachmentsFolderName;
    if (auto r = ensure_folder(app_dir); !r) return forward_error(r);
    return app_dir;
}

}  // namespace fennmoor::db
