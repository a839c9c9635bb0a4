/*
 * Strips white space from the ends of UTF-8 text without copying it. The trimming loops cut the
 * view one encoded character at a time, forwards from the front and then backwards from the end.
 * Each hands its candidate bytes to one check that decodes them and asks is_white_space, and the
 * first character that fails ends that loop.
 */
#include "text/white_space.hpp"

#include <cstdint>

namespace fennmoor::text {
namespace {

// Whether `bytes` is exactly one encoded White_Space character. Every one of them is at most three
// bytes long, so longer sequences need no decoding.
bool white_space_sequence(std::string_view bytes) {
    const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const auto continuation = [&](std::size_t i) { return (b(i) & 0xC0) == 0x80; };
    switch (bytes.size()) {
        case 1: return b(0) < 0x80 && is_white_space(b(0));
        case 2:
            return (b(0) & 0xE0) == 0xC0 && continuation(1) &&
                   is_white_space(char32_t(b(0) & 0x1F) << 6 | (b(1) & 0x3F));
        case 3:
            return (b(0) & 0xF0) == 0xE0 && continuation(1) && continuation(2) &&
                   is_white_space(char32_t(b(0) & 0x0F) << 12 | char32_t(b(1) & 0x3F) << 6 | (b(2) & 0x3F));
        default: return false;
    }
}

// Continuation bytes and leads from 0xF0 up give 4, a length white_space_sequence rejects, so both
// stop the trimming.
std::size_t sequence_length(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    return 4;
}

}  // namespace

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
    while (!text.empty()) {
        const auto len = sequence_length(static_cast<std::uint8_t>(text.front()));
        if (len > text.size() || !white_space_sequence(text.substr(0, len))) break;
        text.remove_prefix(len);
    }
    while (!text.empty()) {
        // Steps back over at most two continuation bytes to find the lead. U+3000 is E3 80 80, so
        // start goes from size - 1 to size - 3.
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 3 && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) --start;
        if (!white_space_sequence(text.substr(start))) break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

}  // namespace fennmoor::text
