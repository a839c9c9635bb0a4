#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "text/decimal.hpp"

namespace fennmoor {
namespace {

TEST(PlainDecimal, ShortestPositionalTextThatReadsBack) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {300, "300"},
        {0.5, "0.5"},
        {-2, "-2"},
        {0, "0"},
        {1e21, "1000000000000000000000"},
        {1e23, "100000000000000000000000"},
        {1e-7, "0.0000001"},
        {0.1 + 0.2, "0.30000000000000004"},
        {579.0500000000001, "579.0500000000001"},
        {1.15, "1.15"},
        {0.05, "0.05"},
        {-12.5, "-12.5"},
        {1000000000000000.5, "1000000000000000.5"},
        {1e-20, "0.00000000000000000001"},
        {-0.0, "-0"},
        // On both sides of 2^53, where every whole number stops being a double of its own.
        {9007199254740991, "9007199254740991"},
        {9007199254740992, "9007199254740992"},
        {123456789012345680000.0, "123456789012345680000"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::plain_decimal(c.value), c.expected) << c.expected;
}

// Below 2^53 the text is the standard library's shortest fixed form, whichever way it is made:
// amounts of cents as typed and as computed, and numbers of every size of fraction.
TEST(PlainDecimal, BelowTwoToTheFiftyThreeItIsTheShortestFixedForm) {
    char buf[64];
    for (std::int64_t n = -100000; n <= 100000; n += 7) {
        const double scale = static_cast<double>(n % 17 + 17);
        for (const double value : {static_cast<double>(n) / 100, static_cast<double>(n) * 0.01,
                                   static_cast<double>(n) * 1234567.891 / scale, static_cast<double>(n) / 3e9}) {
            const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed).ptr;
            ASSERT_EQ(text::plain_decimal(value), std::string(buf, end)) << n;
        }
    }
}

TEST(PlainDecimal, ExtremesReadBackExactly) {
    for (const double value : {std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                               -std::numeric_limits<double>::min()}) {
        const std::string text = text::plain_decimal(value);
        EXPECT_EQ(text.find('e'), std::string::npos) << text;
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, value) << text;
    }
}

}  // namespace
}  // namespace fennmoor
