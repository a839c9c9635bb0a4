#include "ipc/json_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "ipc/json.hpp"
#include "text/decimal.hpp"
#include "text/utf8.hpp"

namespace fennmoor::ipc {

namespace {

// Bytes that a JSON string holds as they are: printable ASCII but the quote and the backslash.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

// Where the run of plain bytes that starts at `at` ends. A word of eight bytes is passed over when
// none of them is below 0x20, a quote, a backslash or above 0x7F; the exact byte is found one at
// a time.
std::size_t plain_run(std::string_view text, std::size_t at) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    auto has_zero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    std::size_t i = at;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        const std::uint64_t special =
            ((word - kOnes * 0x20) & ~word) | has_zero(word ^ (kOnes * '"')) | has_zero(word ^ (kOnes * '\\')) | word;
        if (special & kHigh) break;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    while (i < text.size() && kPlain[bytes[i]]) ++i;
    return i;
}

// The text std::to_chars gives a number as people type them (its shortest digits, in positional
// form unless the exponent form is shorter, positional on a tie), made from the number's scaled
// whole number in a fraction of the time, then written as append_json_number writes. A reply of
// ten thousand amounts spent a quarter of its time in the general conversion.
void append_scaled_number(std::string& out, bool negative, text::ScaledDecimal scaled) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, scaled.whole).ptr;
    const int length = static_cast<int>(end - buf);
    int significant = length;
    while (significant > 1 && buf[significant - 1] == '0') --significant;
    const int point = length - scaled.fraction_digits;  // digits before the decimal point
    const int exponent = point - 1;                     // of the exponent form; |exponent| < 100 here
    const int fixed_length = point <= 0 ? 2 - point + significant : point >= significant ? point : significant + 1;
    const int exponent_length = significant + (significant > 1 ? 1 : 0) + 4;
    if (negative) out += '-';
    if (scaled.whole == 0 || fixed_length <= exponent_length) {
        if (point <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-point), '0');
            out.append(buf, static_cast<std::size_t>(significant));
        } else if (point >= significant) {
            out.append(buf, static_cast<std::size_t>(significant));
            out.append(static_cast<std::size_t>(point - significant), '0');
            out += ".0";
        } else {
            out.append(buf, static_cast<std::size_t>(point));
            out += '.';
            out.append(buf + point, static_cast<std::size_t>(significant - point));
        }
        return;
    }
    out += buf[0];
    if (significant > 1) {
        out += '.';
        out.append(buf + 1, static_cast<std::size_t>(significant - 1));
    }
    out += 'e';
    append_json_integer(out, exponent);
}

}  // namespace

AppError non_finite_reply(NonFinite where) {
    return AppError::other("JSON error: " + std::string(where.field().empty() ? "the result" : where.field()) +
                           " is not a finite number");
}

AppError non_finite_write(NonFinite where) {
    return AppError::other(std::string(where.field().empty() ? "the result" : where.field()) +
                           " must be a finite number");
}

AppError integer_overflow_write(std::string_view field) {
    return AppError::other(std::string(field) + " must be a 64-bit integer");
}

void append_json_string(std::string& out, std::string_view text) {
    // Most stored texts (dates, names, timestamps) need neither repair nor escape: a scan eight
    // bytes at a time tells, and they are written, quotes and all, in one step.
    std::size_t i = plain_run(text, 0);
    if (i == text.size()) {
        const std::size_t at = out.size();
        const std::size_t size = at + text.size() + 2;
        // The size is recomputed inside: libstdc++ 12 hands the operation the grown capacity
        // instead of the size asked for when the text must grow.
        out.resize_and_overwrite(size, [&](char* p, std::size_t) {
            p[at] = '"';
            std::memcpy(p + at + 1, text.data(), text.size());
            p[size - 1] = '"';
            return size;
        });
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    out += '"';
    // Runs of bytes that need neither escape nor repair are copied whole; a byte sequence that is
    // not valid UTF-8 (a maximal invalid prefix, never an ASCII byte) becomes one U+FFFD.
    std::size_t pending = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const auto step = text::utf8_step(text, i);
            if (!step.valid) {
                out.append(text.data() + pending, i - pending);
                out += kReplacement;
                pending = i + step.length;
            }
            i = plain_run(text, i + step.length);
            continue;
        }
        out.append(text.data() + pending, i - pending);
        pending = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
        }
        i = plain_run(text, i + 1);
    }
    out.append(text.data() + pending, text.size() - pending);
    out += '"';
}

void append_json_number(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (const auto scaled = text::scaled_decimal(value)) return append_scaled_number(out, std::signbit(value), *scaled);
    char buf[32];
    char scientific[32];  // outlives the block below: `digits` may end up viewing it
    std::string_view digits(buf, std::to_chars(buf, buf + sizeof buf, value).ptr - buf);
    if (digits.find_first_of(".e") == std::string_view::npos) {
        // to_chars writes a whole number in positional form with every digit of its exact value,
        // when that is shorter than its exponent form: 2^63 as "9223372036854775808", where
        // "9.223372036854776e18" reads back as well. The exponent form with the shortest digits
        // serves whenever it needs fewer digits than that.
        const std::string_view shortest(
            scientific,
            std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific).ptr -
                scientific);
        const std::string_view mantissa = shortest.substr(0, shortest.find('e'));
        const auto significant = [](std::string_view text) {
            std::size_t count = 0;
            for (const char c : text) count += c >= '0' && c <= '9';
            return count;
        };
        const std::string_view whole = digits.substr(0, digits.find_last_not_of('0') + 1);
        if (significant(mantissa) < significant(whole)) digits = shortest;
    }
    const auto e = digits.find('e');
    if (e == std::string_view::npos) {
        out += digits;
        // Keep a float recognisable as one, as the JSON library writes it: 2.0, not 2.
        if (digits.find('.') == std::string_view::npos) out += ".0";
        return;
    }
    // to_chars writes the exponent as "e+21" or "e-07"; the shortest form is "e21", "e-7".
    out += digits.substr(0, e + 1);
    std::string_view exponent = digits.substr(e + 1);
    if (exponent.front() == '-') out += '-';
    if (exponent.front() == '-' || exponent.front() == '+') exponent.remove_prefix(1);
    while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
    out += exponent;
}

void append_json_value(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: out += "null"; break;
        case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
        case Json::value_t::number_integer: append_json_integer(out, value.get<std::int64_t>()); break;
        case Json::value_t::number_unsigned: append_json_unsigned(out, value.get<std::uint64_t>()); break;
        case Json::value_t::number_float: append_json_number(out, value.get<double>()); break;
        case Json::value_t::string: append_json_string(out, value.get_ref<const std::string&>()); break;
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const Json& element : value.get_ref<const Json::array_t&>()) {
                if (!first) out += ',';
                first = false;
                append_json_value(out, element);
            }
            out += ']';
            break;
        }
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [name, member] : value.get_ref<const Json::object_t&>()) {
                if (!first) out += ',';
                first = false;
                append_json_string(out, name);
                out += ':';
                append_json_value(out, member);
            }
            out += '}';
            break;
        }
        default: out += "null"; break;  // binary values: never parsed from a body
    }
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
