#pragma once
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace fennmoor::text {

// Bytes of the Windows-1252 code page as UTF-8 text, or the offset of the first byte the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D): a file holding one was written in another.
std::expected<std::string, std::size_t> windows_1252_to_utf8(std::string_view bytes);

}  // namespace fennmoor::text
