/*
 * Takes flock locks on a folder, each through a descriptor of its own that the destructor closes
 * to release the lock.
 */
#include "attachments/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace fennmoor::attachments {
namespace {

int open_folder(const std::filesystem::path& folder) {
    // The lock belongs to the open file description, so a program started meanwhile would keep it
    // held by inheriting the descriptor.
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

FolderLock FolderLock::shared(const std::filesystem::path& folder) {
    const int fd = open_folder(folder);
    if (fd >= 0) {
        // A signal can interrupt the wait, which then starts again.
        while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
        }
    }
    return FolderLock(fd);
}

std::optional<FolderLock> FolderLock::exclusive_now(const std::filesystem::path& folder) {
    const int fd = open_folder(folder);
    if (fd < 0) return std::nullopt;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return FolderLock(fd);
}

FolderLock::~FolderLock() {
    // A moved-from lock holds -1 and closes nothing.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace fennmoor::attachments
