#include "ipc/json_text.hpp"

#include <charconv>
#include <cmath>

#include "text/utf8.hpp"

namespace fennmoor::ipc {

void append_json_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    bool ascii = true;
    for (unsigned char c : text) ascii = ascii && c < 0x80;
    const std::string repaired = ascii ? std::string() : text::lossy_utf8(text);
    out += '"';
    for (unsigned char c : ascii ? text : std::string_view(repaired)) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xf];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void append_json_number(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    const std::string_view digits(buf, end - buf);
    out += digits;
    // Keep a float recognisable as one, as the JSON library writes it: 2.0, not 2.
    if (digits.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void append_json_integer(std::string& out, std::int64_t value) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void append_json_unsigned(std::string& out, std::uint64_t value) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

}  // namespace fennmoor::ipc
