/*
 * Compares a path with four names built from the database's own, by real folder and file name,
 * then by device and inode. A folder that cannot be resolved rules out only the match by name.
 */
#include "db/own_files.hpp"

#include <optional>
#include <string>

namespace fennmoor::db {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSuffixes[] = {"", "-wal", "-shm", "-journal"};

std::optional<fs::path> real_folder_of(const fs::path& path) {
    std::error_code ec;
    // A bare file name has an empty parent path, which canonical would refuse, so the current
    // folder is resolved instead.
    auto folder = fs::canonical(path.has_parent_path() ? path.parent_path() : fs::path("."), ec);
    if (ec) return std::nullopt;
    return folder;
}

}  // namespace

bool is_database_file(const fs::path& database, const fs::path& path, const struct stat& info) {
    const auto folder = real_folder_of(database);
    const auto path_folder = real_folder_of(path);
    const bool same_folder = folder && path_folder && *folder == *path_folder;
    for (const char* suffix : kSuffixes) {
        const std::string name = database.filename().string() + suffix;
        if (same_folder && path.filename() == name) return true;
        struct stat own {};
        if (::stat((database.parent_path() / name).c_str(), &own) == 0 && own.st_dev == info.st_dev &&
            own.st_ino == info.st_ino) {
            return true;
        }
    }
    return false;
}

}  // namespace fennmoor::db
