#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace fennmoor::text {

// One step through bytes that should be UTF-8: a whole valid sequence (1 to 4 bytes, shortest
// form, no surrogate, at most U+10FFFF), or the longest prefix of one that breaks off (at least
// one byte), which a repair replaces with a single U+FFFD.
struct Utf8Step {
    std::size_t length;
    bool valid;
};
Utf8Step utf8_step(std::string_view bytes, std::size_t at);

// The length of the longest prefix of `bytes` that is valid UTF-8: the whole text when it is valid.
std::size_t valid_utf8_prefix(std::string_view bytes);

// Appends the UTF-8 form of the code point `c` (at most U+10FFFF).
void append_utf8(std::string& out, char32_t c);

// The text with every byte sequence that is not valid UTF-8 replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

}  // namespace fennmoor::text
