#include "text/decimal.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace fennmoor::text {
namespace {

// Writes `digits` with the decimal point after the first `point` of them: before them, with zeros
// between, when `point` is not positive; none, with zeros added, when it is past their end.
void append_positional(std::string_view digits, int point, std::string& out) {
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

}  // namespace

std::optional<ScaledDecimal> scaled_decimal(double value) {
    static constexpr std::array<double, 16> kPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Scaled by 10^k, the number's nearest k-digit decimal is a whole number that divides back to
    // exactly the number (the division rounds as reading the decimal text would); the first k for
    // which one does gives the fewest digits. Below 2^50 the scaled number is within an eighth of
    // its true value and at most one whole number reads back, so that one is the nearest.
    const double magnitude = std::fabs(value);
    for (std::size_t k = 0; k < kPowersOfTen.size(); ++k) {
        const double scaled = std::nearbyint(magnitude * kPowersOfTen[k]);
        if (!(scaled < 0x1p50)) return std::nullopt;
        if (scaled / kPowersOfTen[k] == magnitude) {
            return ScaledDecimal{static_cast<std::uint64_t>(scaled), static_cast<int>(k)};
        }
    }
    return std::nullopt;
}

void append_plain_decimal(double value, std::string& out) {
    if (const auto scaled = scaled_decimal(value)) {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, scaled->whole).ptr;
        const std::string_view digits(buf, static_cast<std::size_t>(end - buf));
        if (std::signbit(value)) out += '-';
        append_positional(digits, static_cast<int>(digits.size()) - scaled->fraction_digits, out);
        return;
    }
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
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    append_positional(std::string_view(digit_buf, count), exponent + 1, out);
}

std::string plain_decimal(double value) {
    std::string out;
    append_plain_decimal(value, out);
    return out;
}

}  // namespace fennmoor::text
