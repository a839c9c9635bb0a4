#include "backup/folder_copy.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "folders/listing.hpp"

namespace fennmoor::commands::backup {
namespace {

// As much as one call moves: the rest of any attachment.
constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    // A failed close of a written file can be its first report of a lost write.
    Result<void> close() {
        if (::close(std::exchange(fd_, -1)) != 0) return std::unexpected(AppError::os(errno));
        return {};
    }

private:
    int fd_;
};

// The bytes move from file to file inside the system, as cp moves them, without passing through
// this process; copy_file_range joins files of one kind of file system only, sendfile any two.
Result<void> copy_bytes(int in, int out) {
    bool in_place = true;
    for (;;) {
        const auto n = in_place ? ::copy_file_range(in, nullptr, out, nullptr, kMostAtOnce, 0)
                                : ::sendfile(out, in, nullptr, kMostAtOnce);
        if (n > 0) continue;
        if (n == 0) return {};
        if (errno == EINTR) continue;
        if (in_place && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            in_place = false;
            continue;
        }
        return std::unexpected(AppError::os(errno));
    }
}

// Copies the entry `name` of the folder `from` into the folder `to` if it is a regular file, the
// entries named relative to their folders so that no path is looked up again for every file.
// True when it was copied.
Result<bool> copy_file(int from, const char* name, int to) {
    // Opened without following a link and without waiting: an entry swapped since it was listed
    // for a link or a FIFO is neither followed nor waited on, and the check on the descriptor
    // skips it.
    Descriptor in(::openat(from, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.valid()) return errno == ELOOP ? Result<bool>(false) : std::unexpected(AppError::os(errno));
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) return std::unexpected(AppError::os(errno));
    if (!S_ISREG(info.st_mode)) return false;
    Descriptor out(::openat(to, name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, info.st_mode & 07777));
    if (!out.valid()) return std::unexpected(AppError::os(errno));
    if (auto copied = copy_bytes(in.get(), out.get()); !copied) return forward_error(copied);
    if (auto closed = out.close(); !closed) return forward_error(closed);
    return true;
}

Descriptor open_folder(int at, const char* name) {
    return Descriptor(::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

Result<std::uint64_t> copy_folder(Descriptor from, int to) {
    folders::Listing listing(::fdopendir(from.get()));
    if (!listing.get()) return std::unexpected(AppError::os(errno));
    const int from_fd = from.release();
    std::uint64_t copied = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing.get());
        if (!entry) {
            if (errno != 0) return std::unexpected(AppError::os(errno));
            return copied;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat info {};
            if (::fstatat(from_fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return std::unexpected(AppError::os(errno));
            type = S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if (type == DT_REG) {
            auto file = copy_file(from_fd, name, to);
            if (!file) return forward_error(file);
            copied += *file ? 1 : 0;
        } else if (type == DT_DIR) {
            if (::mkdirat(to, name, 0777) != 0 && errno != EEXIST) return std::unexpected(AppError::os(errno));
            Descriptor source = open_folder(from_fd, name);
            // Swapped for something else since it was listed: not a folder to copy.
            if (!source.valid()) {
                if (errno == ENOTDIR || errno == ELOOP) continue;
                return std::unexpected(AppError::os(errno));
            }
            Descriptor target = open_folder(to, name);
            if (!target.valid()) return std::unexpected(AppError::os(errno));
            auto nested = copy_folder(std::move(source), target.get());
            if (!nested) return nested;
            copied += *nested;
        }
    }
}

}  // namespace

Result<std::uint64_t> copy_dir_all(const std::filesystem::path& source, const std::filesystem::path& destination) {
    Descriptor from(::open(source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!from.valid()) {
        if (errno == ENOENT) return std::uint64_t{0};
        return std::unexpected(AppError::os(errno));
    }
    std::error_code ec;
    std::filesystem::create_directories(destination, ec);
    if (ec) return std::unexpected(AppError::io(ec));
    Descriptor to(::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!to.valid()) return std::unexpected(AppError::os(errno));
    return copy_folder(std::move(from), to.get());
}

}  // namespace fennmoor::commands::backup
