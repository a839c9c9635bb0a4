/*
 * Checks, repairs and writes UTF-8. One function judges a single sequence; the prefix check
 * repeats it between runs of ASCII, and the repair alternates between copying a valid prefix and
 * replacing the bytes that ended it.
 */
#include "text/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace fennmoor::text {
namespace {

// How many bytes from `at` are ASCII: eight at a time, since most stored texts are all ASCII.
std::size_t ascii_run(std::string_view bytes, std::size_t at) {
    std::size_t i = at;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, since the address need not be aligned
        // for a 64-bit value.
        std::memcpy(&word, bytes.data() + i, sizeof word);
        // Tests the top bit of all eight bytes at once, whatever the byte order; the loop below
        // then finds the exact byte.
        if (word & 0x8080808080808080ull) break;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    return i - at;
}

}  // namespace

// `at` must be inside `bytes`. The first byte fixes the sequence's length and the range of the
// second byte, and that range is what excludes overlong forms, surrogates and values past
// U+10FFFF.
Utf8Step utf8_step(std::string_view bytes, std::size_t at) {
    const auto b = static_cast<unsigned char>(bytes[at]);
    std::size_t len = 0;
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b < 0x80) return {1, true};
    if (b >= 0xC2 && b <= 0xDF)
        len = 2;
    else if (b == 0xE0) {
        len = 3;
        // A second byte below A0 would spell a value under U+0800, which has a shorter form.
        lo = 0xA0;
    } else if (b >= 0xE1 && b <= 0xEC)
        len = 3;  // NOLINT(bugprone-branch-clone): one branch a row of Unicode's table
    else if (b == 0xED) {
        len = 3;
        // From A0 on, the value would be a surrogate, U+D800 to U+DFFF.
        hi = 0x9F;
    } else if (b >= 0xEE && b <= 0xEF)
        len = 3;
    else if (b == 0xF0) {
        len = 4;
        lo = 0x90;
    } else if (b >= 0xF1 && b <= 0xF3)
        len = 4;
    else if (b == 0xF4) {
        len = 4;
        // F4 90 would begin U+110000, past the last code point.
        hi = 0x8F;
    } else
        return {1, false};
    // Counts the bytes that fit so far: E2 82 41 gives length 2 and not valid, which leaves the 41
    // to be read as a character of its own.
    std::size_t valid = 1;
    while (valid < len && at + valid < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[at + valid]);
        const unsigned min = valid == 1 ? lo : 0x80, max = valid == 1 ? hi : 0xBF;
        if (c < min || c > max) break;
        ++valid;
    }
    return {valid, valid == len};
}

std::size_t valid_utf8_prefix(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        i += ascii_run(bytes, i);
        if (i == bytes.size()) break;
        const auto step = utf8_step(bytes, i);
        if (!step.valid) break;
        i += step.length;
    }
    return i;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9: its top bits give 3, its low six 29.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string lossy_utf8(std::string_view bytes) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    // Valid runs are copied whole; a maximal invalid prefix becomes one replacement.
    while (!bytes.empty()) {
        const auto valid = valid_utf8_prefix(bytes);
        out.append(bytes.substr(0, valid));
        if (valid == bytes.size()) break;
        out.append(kReplacement);
        // Never zero bytes, so the loop always advances: "a", E2 82, "z" becomes "a", one U+FFFD,
        // "z".
        bytes.remove_prefix(valid + utf8_step(bytes, valid).length);
    }
    return out;
}

}  // namespace fennmoor::text
