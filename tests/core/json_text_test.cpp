// Reply texts are written straight from the records; they must read back as the values written.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ipc/json_text.hpp"

namespace fennmoor::ipc {
namespace {

TEST(JsonTextTest, StringsAreEscapedAndInvalidUtf8IsReplaced) {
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
    const std::pair<double, std::string> cases[] = {
        {2.0, "2.0"}, {250.5, "250.5"}, {0.1, "0.1"}, {0.30000000000000004, "0.30000000000000004"},
        {-0.0, "-0.0"}, {1e100, "1e100"}, {5e-324, "5e-324"}, {1.7976931348623157e308, "1.7976931348623157e308"},
        {1e-7, "1e-7"}, {-1e-7, "-1e-7"}, {1.5e-10, "1.5e-10"}, {1e21, "1e21"}, {-2.5e21, "-2.5e21"},
        {1e16, "1e16"}, {123456789012.0, "123456789012.0"}, {0.0001, "1e-4"}, {0.00125, "0.00125"}, {1e-5, "1e-5"},
        {std::numeric_limits<double>::infinity(), "null"}, {std::nan(""), "null"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(to_json_text(value), text);
        // The tree writer, used for free-form values and stored JSON texts, writes the same.
        EXPECT_EQ(dump_json(Json(value)), text);
        if (std::isfinite(value)) {
            EXPECT_EQ(parse_json(text)->get<double>(), value) << text;
        }
    }
    EXPECT_EQ(to_json_text(std::int64_t{-9223372036854775807 - 1}), "-9223372036854775808");
    EXPECT_EQ(to_json_text(std::uint64_t{18446744073709551615ull}), "18446744073709551615");
}

FENNMOOR_RECORD(Inner, (std::string, label), (std::optional<double>, weight));
using Total = std::pair<std::string, double>;
FENNMOOR_RECORD(Outer,
    (std::int32_t, id),
    (bool, done),
    (std::vector<Inner>, items),
    (Total, total),
    (std::optional<std::vector<std::string>>, tags),
    (Json, extra));

TEST(JsonTextTest, RecordsMatchTheTreeWriterMemberForMember) {
    Outer value{7, true, {{"a", 1.5}, {"b", std::nullopt}}, {"kg", 3.0}, std::nullopt, Json::parse(R"({"z":1,"a":[true]})")};
    const std::string text = to_json_text(value);
    EXPECT_EQ(text, R"({"id":7,"done":true,"items":[{"label":"a","weight":1.5},{"label":"b","weight":null}],)"
                    R"("total":["kg",3.0],"tags":null,"extra":{"z":1,"a":[true]}})");
    EXPECT_EQ(*parse_json(text), write(value));
}

}  // namespace
}  // namespace fennmoor::ipc
