#include "text/windows_1252.hpp"

#include <array>

#include "text/utf8.hpp"

namespace fennmoor::text {
namespace {

// The code points of 0x80 to 0x9F, where the code page differs from Latin-1; 0 marks a byte it
// leaves undefined. Every other byte is the code point of its own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

std::expected<std::string, std::size_t> windows_1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const char32_t c = b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : b;
        if (c == 0 && b != 0) return std::unexpected(i);
        append_utf8(out, c);
    }
    return out;
}

}  // namespace fennmoor::text
