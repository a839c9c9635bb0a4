/*
 * Checks that a std::pair crosses JSON as an array of two, and that object members can be put in a
 * fixed order. Pairs are written with write and dump_json, and read back from a parsed
 * JsonDocument, with refusals compared by their full text. Sorting works on the Json tree that
 * parse_json builds.
 */
#include <gtest/gtest.h>

#include "ipc/convert.hpp"
#include "ipc/json.hpp"
#include "support/json_tree.hpp"

namespace fennmoor::ipc {
namespace {

// The result is dereferenced unchecked, so the text must be valid JSON.
Json parsed(const char* text) { return *parse_json(text); }

TEST(PairKindTest, TravelsAsATwoElementArray) {
    EXPECT_EQ(dump_json(write(std::pair<std::string, double>{"fresh", 2.5})), R"(["fresh",2.5])");
    EXPECT_EQ(dump_json(write(std::vector<std::pair<std::int64_t, double>>{{7, 1}, {12, -0.5}})),
              R"([[7,1.0],[12,-0.5]])");
}

TEST(PairKindTest, ReadsOnlyAnArrayOfExactlyTwoElementsOfTheirKinds) {
    using P = std::pair<std::int64_t, double>;
    struct Case {
        const char* json;
        const char* error;  // nullptr: reads as (7, 1.5)
    };
    // Too few and too many elements are both an invalid length, each in words of its own. With two
    // elements the kinds decide: 7.5 is no i64, and the string "1" is no f64.
    const Case cases[] = {
        {"[7,1.5]", nullptr},
        {"[7]", "invalid length 1, expected a tuple of size 2"},
        {"[]", "invalid length 0, expected a tuple of size 2"},
        {"[7,1.5,0]", "invalid length 3, expected fewer elements in array"},
        {"[7.5,1]", "invalid type: floating point `7.5`, expected i64"},
        {R"([7,"1"])", "invalid type: string \"1\", expected f64"},
        {R"({"a":1})", "invalid type: map, expected a tuple of size 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto document = JsonDocument::parse(c.json);
        ASSERT_TRUE(document);
        auto value = read<P>(document->root());
        if (c.error) {
            ASSERT_FALSE(value.has_value());
            EXPECT_EQ(value.error(), c.error);
        } else {
            ASSERT_TRUE(value.has_value()) << value.error();
            EXPECT_EQ(*value, (P{7, 1.5}));
        }
    }
}

TEST(SortedMembersTest, SortsObjectsAtEveryLevelByBytesAndKeepsTheLastOfARepeatedName) {
    struct Case {
        const char* json;
        const char* sorted;
    };
    // Bytes decide the order: B (0x42) comes before b (0x62), and é (0xC3 0xA9) after z (0x7A).
    // Array elements keep their places, though objects inside them are sorted.
    const Case cases[] = {
        {R"({"b":1,"a":2})", R"({"a":2,"b":1})"},
        {R"({"b":[{"z":1,"y":2}],"B":{"d":{"f":1,"e":2}}})", R"({"B":{"d":{"e":2,"f":1}},"b":[{"y":2,"z":1}]})"},
        {R"({"a":1,"a":2})", R"({"a":2})"},
        {"{\"\xc3\xa9\":1,\"z\":2}", "{\"z\":2,\"\xc3\xa9\":1}"},
        {R"([3,"x",null])", R"([3,"x",null])"},
        {R"(4.0)", R"(4.0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(dump_json(with_sorted_members(parsed(c.json))), c.sorted);
    }
}

}  // namespace
}  // namespace fennmoor::ipc
