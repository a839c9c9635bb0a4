#include "text/decimal.hpp"

#include <charconv>
#include <string_view>

namespace fennmoor::text {

std::string plain_decimal(double value) {
    // The shortest digits come from the scientific form: the fixed form of a large number would
    // give its exact binary value (1e23 as 99999999999999991611392), which is not the shortest.
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    const std::string_view text(buf, end - buf);
    const auto e = text.find('e');
    if (e == std::string_view::npos) return std::string(text);  // nan, inf: the caller refuses them

    std::string_view mantissa = text.substr(0, e);
    std::string out;
    if (mantissa.front() == '-') {
        out += '-';
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);

    // The decimal point stands after `point` digits of `digits` (before them when negative).
    const int point = exponent + 1;
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        out += digits;
        out.append(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(point));
        out += '.';
        out.append(digits, static_cast<std::size_t>(point));
    }
    return out;
}

}  // namespace fennmoor::text
