#pragma once
// The file that the user picked, opened once and checked on the open descriptor, so that what
// is read is the file that was checked.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "error.hpp"

namespace fennmoor::attachments {

class SourceFile {
public:
    // "source file not found: <path>" when its metadata cannot be read or the path holds a NUL;
    // a refusal naming the path when it is not a regular file (a FIFO would block the upload,
    // /dev/zero never ends) or is one of the own files of the database `database`, which is then
    // never opened (db/own_files.hpp); the system's error when it cannot be opened for reading.
    static Result<SourceFile> open(const std::string& path, const std::filesystem::path& database);

    SourceFile(SourceFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}
    SourceFile& operator=(SourceFile&&) = delete;
    ~SourceFile();

    int fd() const { return fd_; }
    // Its size as the open descriptor gives it (a sparse file's whole length).
    std::uint64_t size() const { return size_; }

private:
    explicit SourceFile(int fd) : fd_(fd) {}
    int fd_;
    std::uint64_t size_ = 0;
};

}  // namespace fennmoor::attachments
