// Reply texts are written straight from the records; they must read back as the values written.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "ipc/json.hpp"
#include "ipc/json_text.hpp"
#include "support/json_tree.hpp"

namespace fennmoor::ipc {
namespace {

TEST(JsonTextTest, StringsAreEscapedAndInvalidUtf8IsReplaced) {
    // The string with a zero byte gives its length, 3 + 1 + 4 = 8, because a plain literal would
    // end at the zero. A lone 0xFF becomes one U+FFFD, and so do the two bytes of a cut three-byte
    // sequence together.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\"\\", R"("say \"hi\"\\")"},
        {"line\nbreak\ttab\r", R"("line\nbreak\ttab\r")"},
        {std::string("nul\0byte", 8), R"("nul\u0000byte")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {"café ✓ 🌱", "\"café ✓ 🌱\""},
        {"bad \xff end", "\"bad \xEF\xBF\xBD end\""},
        {"cut \xe2\x9c", "\"cut \xEF\xBF\xBD\""},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(to_json_text(value), text);
        auto parsed = parse_json(text);
        ASSERT_TRUE(parsed.has_value()) << text;
    }
}

TEST(JsonTextTest, NumbersAreShortestAndReadBackExactly) {
    // A whole number keeps ".0", so it still reads as floating point. The form depends on length:
    // 0.0001 becomes 1e-4, while 0.00125 stays positional because an exponent would not shorten
    // it. Infinity and NaN have no JSON number and become null.
    const std::pair<double, std::string> cases[] = {
        {2.0, "2.0"},
        {250.5, "250.5"},
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {-0.0, "-0.0"},
        {1e100, "1e100"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e308"},
        {1e-7, "1e-7"},
        {-1e-7, "-1e-7"},
        {1.5e-10, "1.5e-10"},
        {1e21, "1e21"},
        {-2.5e21, "-2.5e21"},
        {1e16, "1e16"},
        {123456789012.0, "123456789012.0"},
        {0.0001, "1e-4"},
        {0.00125, "0.00125"},
        {1e-5, "1e-5"},
        {1.2345678901234567e19, "1.2345678901234567e19"},
        {0x1p63, "9.223372036854776e18"},
        {-0x1p63, "-9.223372036854776e18"},
        {0x1p60, "1.152921504606847e18"},
        {0x1p53, "9007199254740992.0"},
        {0x1p53 + 2, "9007199254740994.0"},
        {1e18, "1e18"},
        {123456789012345678.0, "123456789012345680.0"},
        {std::numeric_limits<double>::infinity(), "null"},
        {std::nan(""), "null"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(to_json_text(value), text);
        // The tree writer, used for free-form values and stored JSON texts, writes the same.
        EXPECT_EQ(dump_json(Json(value)), text);
        // Infinity and NaN were written as null, which holds no number to read back. For -0.0 this
        // comparison would also accept 0.0, so its sign is checked by the text above.
        if (std::isfinite(value)) {
            EXPECT_EQ(parse_json(text)->get<double>(), value) << text;
        }
    }
    // The lowest value is reached by subtraction because 9223372036854775808 does not fit in an
    // int64_t before the minus sign is applied.
    EXPECT_EQ(to_json_text(std::int64_t{-9223372036854775807 - 1}), "-9223372036854775808");
    EXPECT_EQ(to_json_text(std::uint64_t{18446744073709551615ull}), "18446744073709551615");
}

// The standard library's shortest text, in the form replies write it.
std::string shortest_reference(double value) {
    // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
    // Without a format it picks the shorter of positional and exponent form.
    char buf[40];
    std::string text(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
    const auto e = text.find('e');
    // Without an exponent only the missing ".0" is added: "100" becomes "100.0", and "0.5" stays.
    if (e == std::string::npos) return text.find('.') == std::string::npos ? text + ".0" : text;
    std::string exponent = text.substr(e + 1);
    const bool negative = exponent.front() == '-';
    exponent.erase(0, 1);
    // The standard form pads the exponent to two digits and signs it: "1e-07" becomes "1e-7", and
    // "1e+21" becomes "1e21". The bound of size - 1 keeps one digit should all of them be zeros.
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return text.substr(0, e + 1) + (negative ? "-" : "") + exponent;
}

// Amounts, weights and hours take a short cut past the general conversion; whatever the number,
// the text is the standard library's shortest, positional or with an exponent as it chooses.
TEST(JsonTextTest, NumbersAsPeopleTypeThemAreWrittenAsTheGeneralConversionWritesThem) {
    std::vector<double> values = {0.0,    -0.0,   1.0,   10.0,     100.0,   1000.0,     1e4,    1e5,
                                  1e6,    12e5,   1.2e6, 1e15,     9.99e14, 0x1p50 - 1, 0x1p50, 0.001,
                                  0.0001, 1.5e-4, 1e-15, 1.25e-15, 123.456, 99999.5};
    for (std::int64_t n = -200000; n <= 200000; n += 13) {
        const double d = static_cast<double>(n);
        // Dividing by 100 and multiplying by 0.01 are both here because 0.01 is itself inexact, so
        // the two can land on neighbouring doubles whose shortest texts differ greatly in length.
        // Sevenths and d / 3e11 add numbers that mostly need all their digits.
        values.insert(values.end(), {d / 100, d * 0.01, d / 1000, d * 1e3, d * 1e7, d / 7, d * 1e-9, d / 3e11});
    }
    for (int e = -20; e <= 20; ++e) {
        for (const double m : {1.0, 2.5, 7.0, 1.25, 9.875}) values.push_back(m * std::pow(10.0, e));
    }
    for (const double value : values) {
        // An assertion ends the test at the first mismatch, rather than reporting up to a quarter
        // of a million of them.
        ASSERT_EQ(to_json_text(value), shortest_reference(value)) << value;
    }
}

// The shortest digits that read back, as the exponent form of the standard library gives them.
std::string shortest_digits(double value) {
    char buf[40];
    // The scientific form holds just the digits needed, whatever the magnitude: -250.5 gives
    // "2.505e+02", then "2.505", then "2505". The default form would not do, since it writes 2^60
    // in full as 1152921504606846976.
    std::string text(buf, std::to_chars(buf, buf + sizeof buf, std::abs(value), std::chars_format::scientific).ptr);
    text.erase(text.find('e'));
    std::erase(text, '.');
    return text;
}

// The digits a reply's text holds, its exponent's and trailing zeros left out.
std::string written_digits(std::string text) {
    if (const auto e = text.find('e'); e != std::string::npos) text.erase(e);
    if (text.ends_with(".0")) text.erase(text.size() - 2);
    std::erase(text, '-');
    std::erase(text, '.');
    // Zeros that only place the point are dropped at both ends, to match the scientific digits:
    // "0.00125" ends as "125" and "250.0" as "25". The value must not be zero, since its only
    // digit would go too and leave an empty string.
    text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
    text.erase(text.find_last_not_of('0') + 1);
    return text;
}

// Whole numbers beyond 2^53 have more digits than it takes to read them back; at every
// magnitude a reply holds only those that it takes.
TEST(JsonTextTest, NumbersOfEveryMagnitudeHoldOnlyTheShortestDigitsThatReadBack) {
    std::vector<double> values;
    // The walk starts among the subnormal numbers and grows by 7.3 until it overflows to infinity.
    // Near the top a factor such as 9.99 can overflow while the magnitude itself is still finite,
    // hence the second check.
    for (double magnitude = 1e-320; std::isfinite(magnitude); magnitude *= 7.3) {
        for (const double m : {1.0, 1.2345678901234567, 3.0000000000000004, 9.999999999999998}) {
            if (std::isfinite(m * magnitude)) values.push_back(m * magnitude);
        }
    }
    // These powers run across 2^53, from where on a double no longer holds every whole number, and
    // past the ranges of the 64-bit integers.
    for (int power = 40; power <= 80; ++power) {
        values.push_back(std::ldexp(1.0, power));
        values.push_back(std::ldexp(1.0, power) * 1.1);
    }
    for (const double value : values) {
        for (const double signed_value : {value, -value}) {
            const auto text = to_json_text(signed_value);
            ASSERT_EQ(parse_json(text)->get<double>(), signed_value) << text;
            EXPECT_EQ(written_digits(text), shortest_digits(signed_value)) << text;
            // The exponent has neither a plus sign nor leading zeros, so "1e+07" and "1e-07" would
            // both fail here.
            EXPECT_EQ(text.find('+'), std::string::npos) << text;
            EXPECT_EQ(text.find("e0"), std::string::npos) << text;
            EXPECT_EQ(text.find("e-0"), std::string::npos) << text;
        }
    }
}

FENNMOOR_RECORD(Inner, (std::string, label), (std::optional<double>, weight));
using Total = std::pair<std::string, double>;
// The alias Total is needed because the preprocessor does not heed angle brackets: the comma in
// std::pair<std::string, double> would split the type when the macro takes a member apart.
FENNMOOR_RECORD(Outer,
    (std::int32_t, id),
    (bool, done),
    (std::vector<Inner>, items),
    (Total, total),
    (std::optional<std::vector<std::string>>, tags),
    (Json, extra));

TEST(JsonTextTest, RecordsMatchTheTreeWriterMemberForMember) {
    Outer value{7,           true,         {{"a", 1.5}, {"b", std::nullopt}},
                {"kg", 3.0}, std::nullopt, Json::parse(R"({"z":1,"a":[true]})")};
    const std::string text = to_json_text(value);
    // Members come in the order they are declared. An empty optional is written as null, not left
    // out, and the free-form value keeps z before a.
    EXPECT_EQ(text, R"({"id":7,"done":true,"items":[{"label":"a","weight":1.5},{"label":"b","weight":null}],)"
                    R"("total":["kg",3.0],"tags":null,"extra":{"z":1,"a":[true]}})");
    EXPECT_EQ(*parse_json(text), write(value));
}

}  // namespace
}  // namespace fennmoor::ipc
