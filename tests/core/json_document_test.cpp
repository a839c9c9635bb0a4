// The body reader against the JSON library it replaced on the hot path: the same texts are JSON,
// they read as the same values, and numbers fall into the same kinds, so no argument reads
// differently than it did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ipc/json.hpp"

namespace fennmoor::ipc {
namespace {

const std::vector<std::string>& texts() {
    // Packed as the texts read, a kind of text a line.
    // clang-format off
    static const std::vector<std::string> all = {
        // values and white space
        "null", "true", "false", " \t\r\n[ 1 , 2 ]\n", "{}", "[]", "[[]]", R"({"a":{"b":[null,{}]}})",
        "\xEF\xBB\xBF{\"bom\":1}", "\xEF\xBB{}", "", " ", "nul", "tru", "falsey", "[1] x", "[1]]", "{\"a\":1}}",
        "[1,]", "[,1]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "{\"a\":}", "{1:1}", "['x']", "[1 2]", "\x0b[]",
        // numbers
        "0", "-0", "-0.0", "01", "-", "1.", ".5", "1e", "1e+", "1E+2", "1e-7", "2.50", "+1", "0x10", "1e400",
        "-1e400", "1e-400", "123456789012345678901234567890", "18446744073709551615", "18446744073709551616",
        "-9223372036854775808", "-9223372036854775809", "4.0", "0.30000000000000004", "NaN", "Infinity",
        // strings and escapes
        R"("")", R"("plain")", R"("\"\\\/\b\f\n\r\t")", R"("\u0041\u00e9\u20ac")", R"("\u0000")", R"("\ud83d\ude00")",
        R"("\ud800")", R"("\udc00")", R"("\ud800\u0041")", R"("\ud800x")", R"("\u12")", R"("\u12g4")", R"("\x")",
        "\"tab\there\"", "\"nl\nhere\"", "\"del\x7f\"", "\"\xc3\xa9\"", "\"\xc3\x28\"", "\"\xc0\x80\"",
        "\"\xe0\x80\x80\"", "\"\xed\xa0\x80\"", "\"\xef\xbf\xbf\"", "\"\xf0\x9f\x98\x80\"", "\"\xf4\x90\x80\x80\"",
        "\"\xf4\x8f\xbf\xbf\"", "\"\xf0\x9f\x98\"", "\"\xff\"", "\"unterminated", R"("\)",
    };
    // clang-format on
    return all;
}

TEST(JsonDocumentTest, AcceptsExactlyWhatTheJsonLibraryAccepts) {
    for (const std::string& text : texts()) {
        SCOPED_TRACE(text);
        EXPECT_EQ(JsonDocument::parse(text).has_value(), Json::accept(text));
    }
}

TEST(JsonDocumentTest, ReadsEveryValueAsTheJsonLibraryDoes) {
    for (const std::string& text : texts()) {
        if (!Json::accept(text)) continue;
        SCOPED_TRACE(text);
        const auto ours = parse_json(text);
        ASSERT_TRUE(ours);
        const Json theirs = Json::parse(text);
        EXPECT_EQ(ours->type(), theirs.type());
        EXPECT_EQ(dump_json(*ours), dump_json(theirs));
    }
}

TEST(JsonDocumentTest, KeepsARepeatedNameAsAMemberOfItsOwn) {
    const auto document = JsonDocument::parse(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->root().size(), 3u);
    EXPECT_EQ(document->root().member("a")->unsigned_integer(), 1u);
    EXPECT_EQ(dump_json(to_json(document->root())), R"({"a":1,"b":2,"a":3})");
}

TEST(JsonDocumentTest, FindsAMemberWhoseNameIsWrittenWithEscapes) {
    const auto document = JsonDocument::parse(R"({"\u0069d":7,"n\u00e4me":"x"})");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->root().member("id")->unsigned_integer(), 7u);
    EXPECT_EQ(document->root().member("n\xc3\xa4me")->string(), "x");
    EXPECT_FALSE(document->root().member("\\u0069d"));
}

TEST(JsonDocumentTest, RefusesNestingDeeperThanTheLimit) {
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(JsonDocument::parse(nested(kMaxDepth)));
    EXPECT_FALSE(JsonDocument::parse(nested(kMaxDepth + 1)));
    EXPECT_FALSE(JsonDocument::parse(std::string(100000, '[')));
}

}  // namespace
}  // namespace fennmoor::ipc
