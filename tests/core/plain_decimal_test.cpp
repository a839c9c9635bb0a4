#include <gtest/gtest.h>

#include <charconv>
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
        {-0.0, "-0"},
        // On both sides of 2^53, where every whole number stops being a double of its own.
        {9007199254740991, "9007199254740991"},
        {9007199254740992, "9007199254740992"},
        {123456789012345680000.0, "123456789012345680000"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::plain_decimal(c.value), c.expected) << c.expected;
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
