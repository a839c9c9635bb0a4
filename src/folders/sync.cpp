/*
 * Runs one sync call on a briefly opened folder: fsync for the folder itself, syncfs for the file
 * system holding it. A failed open or sync comes back as an Io error.
 */
#include "folders/sync.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace fennmoor::folders {
namespace {

template <class Sync>
Result<void> with_folder(const std::filesystem::path& folder, Sync sync) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(AppError::os(errno));
    const int synced = sync(fd);
    // Saved first, since close may change errno.
    const int error = errno;
    ::close(fd);
    if (synced != 0) return std::unexpected(AppError::os(error));
    return {};
}

}  // namespace

Result<void> sync_folder(const std::filesystem::path& folder) { return with_folder(folder, ::fsync); }

Result<void> sync_file_system(const std::filesystem::path& folder) { return with_folder(folder, ::syncfs); }

}  // namespace fennmoor::folders
