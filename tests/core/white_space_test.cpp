#include <gtest/gtest.h>

#include "text/white_space.hpp"

namespace fennmoor::text {
namespace {

TEST(TrimWhiteSpace, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
    struct Case {
        std::string_view in, out;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\n\r\v\f", ""},
        {"  Hill Farm\t", "Hill Farm"},
        {"\u00a0\u2003Hill \u3000 Farm\u2029\u0085", "Hill \u3000 Farm"},
        {"\u200bHill\u200b", "\u200bHill\u200b"},  // a zero-width space is no White_Space character
        {" Hill\xff ", "Hill\xff"},                // a stray byte is kept, and stops nothing but itself
        {"Hill \xe3\x80", "Hill \xe3\x80"},        // a cut-off sequence at the end is not white space
    };
    for (const auto& c : cases) EXPECT_EQ(trim_white_space(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace fennmoor::text
