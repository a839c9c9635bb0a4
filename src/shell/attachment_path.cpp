/*
 * Turns a percent-encoded request path into a file's bytes, or a refusal with a status and reason.
 * resolve_attachment_path decodes the text and checks its form, then resolves it and the
 * attachments folder, and tests containment, file type and database identity, in that order.
 * read_attachment opens the file only once all of these have passed.
 */
#include "shell/attachment_path.hpp"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <optional>

#include "attachments/media_types.hpp"
#include "db/app_dir.hpp"
#include "db/own_files.hpp"
#include "shell/file_bytes.hpp"

namespace fennmoor::shell {
namespace {

// Decodes once only: "%2F" gives 2 * 16 + 15 = 47, a slash, while "%252F" gives the text "%2F",
// which stays as it is.
std::optional<std::string> percent_decode(std::string_view text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must exist: "%4" at the end is refused, while in "%41" the last index, 2, is
        // still below the size, 3.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hex(text[i + 1]);
        const int low = hex(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// Any realpath failure gives nullopt, whether the path is missing or cannot be searched, so
// callers cannot tell these apart.
std::optional<std::filesystem::path> real_path(const std::filesystem::path& path) {
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return std::nullopt;
    return std::filesystem::path(resolved);
}

// Compares whole components, so a sibling folder whose name begins with the folder's name
// ("...attachments-old") is not inside it.
bool is_inside(const std::filesystem::path& path, const std::filesystem::path& dir) {
    // With the folder /d/att, /d/att/a.png has a component left over after the match and is
    // inside; /d/att itself has none left and is not.
    auto p = path.begin();
    for (auto d = dir.begin(); d != dir.end(); ++d, ++p) {
        if (p == path.end() || *p != *d) return false;
    }
    return p != path.end();
}

Refusal forbidden(std::string reason) { return {403, std::move(reason)}; }

}  // namespace

std::expected<std::filesystem::path, Refusal> resolve_attachment_path(const std::filesystem::path& data_dir,
                                                                      std::string_view encoded) {
    if (encoded.starts_with('/')) encoded.remove_prefix(1);
    const auto decoded = percent_decode(encoded);
    if (!decoded) return std::unexpected(forbidden("malformed percent-encoding"));
    // The system would read the path only up to the NUL: it names no file.
    if (decoded->find('\0') != std::string::npos) return std::unexpected(Refusal{404, "a NUL byte in the path"});
    const std::filesystem::path requested(*decoded);
    if (!requested.is_absolute()) return std::unexpected(forbidden("not an absolute path"));
    // Refused outright rather than resolved: no path the page builds for an attachment has one.
    for (const auto& part : requested) {
        if (part == "..") return std::unexpected(forbidden("a \"..\" component"));
    }

    // Both sides are resolved before they are compared. A data folder reached through a symbolic
    // link still matches, and a link inside the attachments folder that points elsewhere is judged
    // by its target.
    const auto root = real_path(data_dir / db::kAttachmentsFolderName);
    if (!root) return std::unexpected(Refusal{404, "the attachments folder does not exist"});
    const auto resolved = real_path(requested);
    if (!resolved) return std::unexpected(Refusal{404, "no such file"});
    if (!is_inside(*resolved, *root)) return std::unexpected(forbidden("outside the attachments folder"));

    struct stat info {};
    // The same stat result serves the file type test and the database test below.
    if (::stat(resolved->c_str(), &info) != 0) return std::unexpected(Refusal{404, "no such file"});
    if (!S_ISREG(info.st_mode)) return std::unexpected(forbidden("not a regular file"));
    // A hard link to the database inside the attachments folder is still the database.
    if (db::is_database_file(data_dir / db::kDatabaseFileName, *resolved, info)) {
        return std::unexpected(forbidden("one of the database's own files"));
    }
    return *resolved;
}

std::expected<AttachmentFile, Refusal> read_attachment(const std::filesystem::path& data_dir,
                                                       std::string_view encoded) {
    auto path = resolve_attachment_path(data_dir, encoded);
    if (!path) return forward_error(path);
    // The database path goes along so that the reader applies its own refusal when it opens the
    // file. Any failure there becomes a 404.
    auto bytes = read_file_bytes(*path, data_dir / db::kDatabaseFileName);
    if (!bytes) return std::unexpected(Refusal{404, bytes.error().message()});
    std::string extension = path->extension().string();
    // extension() keeps the dot: "a.tar.gz" gives ".gz", looked up as "gz". A name without an
    // extension is looked up as empty text.
    if (!extension.empty()) extension.erase(0, 1);
    return AttachmentFile{attachments::media_type_for_extension(extension), std::move(*bytes)};
}

}  // namespace fennmoor::shell
