/*
 * Opens a file through SourceFile, which gets the database path as well, and reads its descriptor
 * to the end in 64 KiB pieces.
 */
#include "shell/file_bytes.hpp"

#include <unistd.h>

#include <cerrno>

#include "attachments/source_file.hpp"

namespace fennmoor::shell {

Result<std::string> read_file_bytes(const std::filesystem::path& path, const std::filesystem::path& database) {
    auto file = attachments::SourceFile::open(path.string(), database);
    if (!file) return forward_error(file);
    std::string out;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(file->fd(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is tried again; other
            // errors discard what was read.
            if (errno == EINTR) continue;
            return std::unexpected(AppError::io(std::error_code(errno, std::generic_category())));
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

}  // namespace fennmoor::shell
