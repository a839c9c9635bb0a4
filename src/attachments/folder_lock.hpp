#pragma once
// An advisory lock on the attachments folder, shared by every upload under way (in any instance of
// the program) and taken alone by the start-up sweep, so that the sweep never removes the files of
// an upload whose row is not written yet. The system lets go of it when the process ends, killed or not.
#include <filesystem>
#include <optional>
#include <utility>

namespace fennmoor::attachments {

class FolderLock {
public:
    // Waits while a sweep holds the folder. Holds nothing when the folder cannot be opened.
    static FolderLock shared(const std::filesystem::path& folder);
    // The folder alone, or nothing when an upload holds it now.
    static std::optional<FolderLock> exclusive_now(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FolderLock& operator=(FolderLock&&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace fennmoor::attachments
