#pragma once
#include <string_view>

namespace fennmoor::text {

// The text without the characters of Unicode's White_Space property at either end. Bytes that are
// not valid UTF-8 are never white space, so they end the trimming.
std::string_view trim_white_space(std::string_view text);

}  // namespace fennmoor::text
