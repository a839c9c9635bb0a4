#pragma once
#include <string_view>

namespace fennmoor::text {

// Unicode's White_Space property (which, unlike isspace, includes U+0085, U+00A0 and U+202F).
bool is_white_space(char32_t c);

// The text without the characters of Unicode's White_Space property at either end. Bytes that are
// not valid UTF-8 are never white space, so they end the trimming.
std::string_view trim_white_space(std::string_view text);

}  // namespace fennmoor::text
