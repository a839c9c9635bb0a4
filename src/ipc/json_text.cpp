#include "ipc/json_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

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

void append_json_string(std::string& out, std::string_view text) {
    // Most stored texts (dates, names, timestamps) need neither repair nor escape: one scan tells,
    // and they are copied whole.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t plain = 0;
    while (plain < text.size() && kPlain[bytes[plain]]) ++plain;
    if (plain == text.size()) {
        out += '"';
        out.append(text);
        out += '"';
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    const bool ascii = std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    const std::string repaired = ascii ? std::string() : text::lossy_utf8(text);
    if (!ascii) text = repaired;
    out += '"';
    // Runs of bytes that need no escape are copied whole.
    std::size_t pending = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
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
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    const std::string_view digits(buf, end - buf);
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
