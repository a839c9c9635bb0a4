#include "text/decimal.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

namespace fennmoor::text {

void append_plain_decimal(double value, std::string& out) {
    char buf[40];
    // Below 2^53 every whole number is a double of its own, so the fewest fraction digits that read
    // back are the fewest digits: the fixed form is the text, and it is the cheaper one to make
    // (a tiny number's long run of zeros does not fit here and is made below).
    if (std::fabs(value) < 0x1p53) {
        const auto fixed = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        if (fixed.ec == std::errc{}) {
            out.append(buf, fixed.ptr);
            return;
        }
    }
    // Otherwise the shortest digits come from the scientific form: the fixed form of a large number
    // gives its exact binary value (1e23 as 99999999999999991611392), which is not the shortest.
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const auto e = text.find('e');
    if (e == std::string_view::npos) {  // nan, inf: the caller refuses them
        out += text;
        return;
    }

    std::string_view mantissa = text.substr(0, e);
    if (mantissa.front() == '-') {
        out += '-';
        mantissa.remove_prefix(1);
    }
    // At most 17 significant digits, the point left out.
    char digit_buf[24];
    std::size_t count = 0;
    for (char c : mantissa) {
        if (c != '.') digit_buf[count++] = c;
    }
    const std::string_view digits(digit_buf, count);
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
        out += digits.substr(0, static_cast<std::size_t>(point));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(point));
    }
}

std::string plain_decimal(double value) {
    std::string out;
    append_plain_decimal(value, out);
    return out;
}

}  // namespace fennmoor::text
