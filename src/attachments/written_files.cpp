/*
 * Writes files under a temporary name and renames them once complete, so a half-written file does
 * not appear under its final name. The three public writers differ only in how they supply the
 * bytes; each passes a fill function to create, which opens, closes and renames. Paths go into
 * written_ as they come into being, and the destructor removes those still listed there.
 */
#include "attachments/written_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace fennmoor::attachments {
namespace {

// A write may take fewer bytes than asked: if 40,000 of 65,536 are accepted, the loop goes round
// again with the remaining 25,536. An interrupted call wrote nothing and is repeated.
Result<void> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(AppError::os(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// ".<name>.part" beside the destination.
std::filesystem::path part_of(const std::filesystem::path& destination) {
    // "a/b.jpg" gives "a/.b.jpg.part". The same folder keeps the rename within one file system,
    // and remove_leftover_files recognises this form.
    auto temporary = destination;
    temporary.replace_filename("." + destination.filename().string() + ".part");
    return temporary;
}

}  // namespace

WrittenFiles::~WrittenFiles() {
    for (const auto& path : written_) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

template <class Fill>
Result<void> WrittenFiles::create(const std::filesystem::path& destination, const std::filesystem::path& temporary,
                                  Fill&& fill) {
    // O_EXCL fails if the temporary already exists, rather than writing into another writer's
    // file.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return std::unexpected(AppError::os(errno));
    // Listed only after the open succeeded, so the destructor does not delete a file that someone
    // else created.
    written_.push_back(temporary);
    Result<void> filled = fill(fd);
    // Closed whether or not the fill succeeded. Closing can report a late write error, which
    // counts unless the fill already failed.
    if (::close(fd) != 0 && filled) filled = std::unexpected(AppError::os(errno));
    if (!filled) return filled;
    std::error_code ec;
    std::filesystem::rename(temporary, destination, ec);
    if (ec) return std::unexpected(AppError::io(ec));
    // Replaces the last entry, so `fill` must not start another file on the same object.
    written_.back() = destination;
    return {};
}

Result<void> WrittenFiles::write_with(const std::filesystem::path& destination,
                                      const std::function<Result<void>(const ByteSink&)>& fill) {
    // The sink holds the bare descriptor and must not be used after `fill` returns, when it is
    // closed.
    return create(destination, part_of(destination),
                  [&](int fd) { return fill([fd](std::string_view bytes) { return write_all(fd, bytes); }); });
}

Result<void> WrittenFiles::write_streamed(const std::filesystem::path& destination,
                                          const std::filesystem::path& temporary,
                                          const std::function<Result<bool>(std::string&)>& produce) {
    constexpr std::size_t kBuffer = 1 << 16;
    return create(destination, temporary, [&](int fd) -> Result<void> {
        std::string buffer;
        buffer.reserve(2 * kBuffer);
        for (;;) {
            auto more = produce(buffer);
            if (!more) return forward_error(more);
            // `produce` must append: bytes below 64 KiB stay in the buffer for the next round. The
            // last round writes whatever is left.
            if (buffer.size() >= kBuffer || !*more) {
                if (auto r = write_all(fd, buffer); !r) return r;
                buffer.clear();
            }
            if (!*more) return {};
        }
    });
}

Result<void> WrittenFiles::copy(const std::filesystem::path& destination, int source_fd) {
    return create(destination, part_of(destination), [&](int fd) -> Result<void> {
        std::array<char, 1 << 16> buffer;
        for (;;) {
            // Reads from the descriptor's current position, not necessarily the start of the file.
            const auto n = ::read(source_fd, buffer.data(), buffer.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                return std::unexpected(AppError::os(errno));
            }
            if (n == 0) return {};
            if (auto r = write_all(fd, std::string_view(buffer.data(), static_cast<std::size_t>(n))); !r) return r;
        }
    });
}

}  // namespace fennmoor::attachments
