#pragma once
// The attachment asset scheme: fennmoor-asset://localhost/<percent-encoded absolute path> (the
// test server: GET /asset/<percent-encoded absolute path>) shows a file to the page only when it
// is a regular file inside the attachments folder, and never one of the database's own files
// (db/own_files.hpp): what is refused is never opened.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace fennmoor::shell {

struct Refusal {
    int status;  // 403 for a path outside what the page may read, 404 for nothing there
    std::string reason;
};

// Decodes `encoded` (the request path after the host, leading "/" optional), resolves it with
// realpath and returns it when it names a regular file inside the attachments folder of
// `data_dir` that is none of the database's own files. Looks with realpath and stat only.
std::expected<std::filesystem::path, Refusal> resolve_attachment_path(const std::filesystem::path& data_dir,
                                                                      std::string_view encoded);

struct AttachmentFile {
    std::string media_type;  // from the file name's extension
    std::string bytes;
};

// The file that an attachment request names, read whole, or why it is refused.
std::expected<AttachmentFile, Refusal> read_attachment(const std::filesystem::path& data_dir, std::string_view encoded);

}  // namespace fennmoor::shell
