/*
 * Decides whether a file's bytes are UTF-8 or Windows-1252, trying the stricter UTF-8 first, or
 * reports the line that rules out both.
 */
#include "shell/text_file.hpp"

#include <algorithm>

#include "text/utf8.hpp"
#include "text/windows_1252.hpp"

namespace fennmoor::shell {
namespace {

TextFileRead unreadable_at(std::string_view bytes, std::size_t offset) {
    const auto line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
    return TextFileRead{.text = std::nullopt, .encoding = std::nullopt, .unreadable_line = line};
}

}  // namespace

TextFileRead read_text(std::string_view bytes) {
    const auto nul = bytes.find('\0');
    if (text::valid_utf8_prefix(bytes) == bytes.size()) {
        if (nul != std::string_view::npos) return unreadable_at(bytes, nul);
        return TextFileRead{.text = std::string(bytes), .encoding = "utf-8", .unreadable_line = std::nullopt};
    }
    auto decoded = text::windows_1252_to_utf8(bytes);
    // Without a NUL `nul` is npos, the largest value, so the minimum is then the decoder's own
    // offset.
    if (!decoded) return unreadable_at(bytes, std::min(decoded.error(), nul));
    if (nul != std::string_view::npos) return unreadable_at(bytes, nul);
    return TextFileRead{.text = std::move(*decoded), .encoding = "windows-1252", .unreadable_line = std::nullopt};
}

}  // namespace fennmoor::shell
