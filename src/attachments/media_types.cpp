/*
 * Maps a file name extension to its media type by binary search in a table fixed at compile time.
 * The lookup lowers the extension's case, finds the first entry not below it and accepts that
 * entry only on an exact match. There is no shared mutable state, so calls may run at the same
 * time.
 */
#include "attachments/media_types.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace fennmoor::attachments {
namespace {

// Sorted by extension (lower case) for the binary search.
constexpr std::array<std::pair<std::string_view, std::string_view>, 62> kTable{{
    {"7z", "application/x-7z-compressed"},
    {"aac", "audio/aac"},
    {"avif", "image/avif"},
    {"bmp", "image/bmp"},
    {"csv", "text/csv"},
    {"doc", "application/msword"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"epub", "application/epub+zip"},
    {"flac", "audio/flac"},
    {"gif", "image/gif"},
    {"gz", "application/gzip"},
    {"heic", "image/heic"},
    {"heif", "image/heif"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"ico", "image/x-icon"},
    {"ics", "text/calendar"},
    {"jfif", "image/jpeg"},
    {"jpe", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"js", "text/javascript"},
    {"json", "application/json"},
    {"m4a", "audio/mp4"},
    {"md", "text/markdown"},
    {"mkv", "video/x-matroska"},
    {"mov", "video/quicktime"},
    {"mp3", "audio/mpeg"},
    {"mp4", "video/mp4"},
    {"mpeg", "video/mpeg"},
    {"mpg", "video/mpeg"},
    {"odp", "application/vnd.oasis.opendocument.presentation"},
    {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
    {"odt", "application/vnd.oasis.opendocument.text"},
    {"oga", "audio/ogg"},
    {"ogg", "audio/ogg"},
    {"ogv", "video/ogg"},
    {"opus", "audio/opus"},
    {"pdf", "application/pdf"},
    {"png", "image/png"},
    {"ppt", "application/vnd.ms-powerpoint"},
    {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {"rar", "application/vnd.rar"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"svgz", "image/svg+xml"},
    {"tar", "application/x-tar"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"toml", "application/toml"},
    {"tsv", "text/tab-separated-values"},
    {"txt", "text/plain"},
    {"wav", "audio/wav"},
    {"weba", "audio/webm"},
    {"webm", "video/webm"},
    {"webp", "image/webp"},
    {"xls", "application/vnd.ms-excel"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"xml", "text/xml"},
    {"yaml", "application/yaml"},
    {"yml", "application/yaml"},
    {"zip", "application/zip"},
}};

// Stops the build when an entry is out of order, which the binary search could otherwise miss at
// run time. It also catches an array size left too large: the unfilled entries at the end are
// empty strings, which sort before "zip". A repeated extension can pass, and the lookup would then
// use the first of the two.
static_assert(std::is_sorted(kTable.begin(), kTable.end()));

}  // namespace

std::string media_type_for_extension(std::string_view extension) {
    std::string key(extension);
    // Lowers ASCII letters only, whatever the locale: 'J' is 74, and 74 - 65 + 97 gives 106, 'j'.
    // Other bytes, such as those of UTF-8 text, stay as they are.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    // Gives the first entry not less than the key, which need not be equal: "jpx" lands on "js".
    const auto at = std::lower_bound(kTable.begin(), kTable.end(), key,
                                     [](const auto& entry, const std::string& k) { return entry.first < k; });
    // The end test must come first, since a key after "zip" has no entry to compare.
    if (at == kTable.end() || at->first != key) return "application/octet-stream";
    return std::string(at->second);
}

}  // namespace fennmoor::attachments
