#include "folders/target_folder.hpp"

namespace fennmoor::folders {

namespace fs = std::filesystem;

Result<fs::path> checked_target_folder(std::string_view what, const std::string& folder, const fs::path& data_dir) {
    // A desktop program has no working folder that the user chose, so a relative name means none.
    if (!fs::path(folder).is_absolute()) {
        return std::unexpected(AppError::other(std::string(what) + " is not an absolute path: " + shown_value(folder)));
    }
    // "<data dir>\0x" would pass the check below as a sibling and then write into the data
    // directory itself.
    if (folder.find('\0') != std::string::npos) {
        return std::unexpected(AppError::io(std::make_error_code(std::errc::no_such_file_or_directory)));
    }
    // Files written inside the data directory would be copied into every later backup of it as
    // attachments, and would go with the data directory when that is lost.
    std::error_code ec;
    const auto resolved_target = fs::weakly_canonical(folder, ec);
    if (ec) return std::unexpected(AppError::io(ec));
    const auto resolved_dir = fs::weakly_canonical(data_dir, ec);
    if (ec) return std::unexpected(AppError::io(ec));
    const auto relative = resolved_target.lexically_relative(resolved_dir);
    if (!relative.empty() && *relative.begin() != "..") {
        return std::unexpected(
            AppError::other(std::string(what) + " is inside the data directory: " + shown_value(folder)));
    }
    return fs::path(folder);
}

}  // namespace fennmoor::folders
