#include "attachments/source_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "db/own_files.hpp"

namespace fennmoor::attachments {
namespace {

AppError not_found(const std::string& path) { return AppError::other("source file not found: " + shown_value(path)); }

AppError not_regular(const std::string& path) {
    return AppError::other("source is not a regular file: " + shown_value(path));
}

AppError database_file(const std::string& path) {
    return AppError::other("source is one of the database's own files: " + shown_value(path));
}

}  // namespace

Result<SourceFile> SourceFile::open(const std::string& path, const std::filesystem::path& database) {
    // The system reads a path only up to its first NUL: a path holding one names no file of its
    // own, and would open another than the one its text (name, extension) describes.
    if (path.find('\0') != std::string::npos) return std::unexpected(not_found(path));
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::unexpected(not_found(path));
    if (!S_ISREG(info.st_mode)) return std::unexpected(not_regular(path));
    if (db::is_database_file(database, path, info)) return std::unexpected(database_file(path));

    // O_NONBLOCK: should the path be swapped for a FIFO after the check, opening it must not wait
    // for a writer; the check on the descriptor below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::unexpected(AppError::os(errno));
    SourceFile file(fd);
    if (::fstat(fd, &info) != 0) return std::unexpected(AppError::os(errno));
    if (!S_ISREG(info.st_mode)) return std::unexpected(not_regular(path));
    file.size_ = static_cast<std::uint64_t>(info.st_size);
    // Reads of a regular file never block; plain blocking reads keep the copy loop simple.
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        return std::unexpected(AppError::os(errno));
    }
    return file;
}

SourceFile::~SourceFile() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace fennmoor::attachments
