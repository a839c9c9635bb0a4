// Error texts that quote a value from outside: however long the value, the text quotes its first
// 200 characters and "…", so that a reply of megabytes never reaches the page's error line.
#include <string>
#include <vector>

#include "error.hpp"
#include "support/core_test.hpp"

namespace fennmoor::testing {
namespace {

// Repeats a piece that may be several bytes long, so the count is in characters when the piece is
// one character.
std::string times(std::string_view piece, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += piece;
    return out;
}

TEST(ShownValueTest, ALongValueIsCutAfterItsTwoHundredthCharacterNeverInsideOne) {
    // The limit counts characters, not bytes: 200 two-byte letters are 400 bytes and stay whole.
    // In the row that starts with "ab", two letters and 198 four-byte ones make 200. Exactly 200
    // characters get no "…", and 201 do. Stray bytes count one each, so 150 of them leave room for
    // 50 letters. A broken sequence of two bytes counts as one character, the 200th, and only the
    // "e" after it is cut.
    const struct {
        const char* what;
        std::string value;
        std::string shown;
    } cases[] = {
        {"empty", "", ""},
        {"200 letters", times("a", 200), times("a", 200)},
        {"201 letters", times("a", 201), times("a", 200) + "…"},
        {"10 MB of letters", std::string(10 << 20, 'b'), times("b", 200) + "…"},
        {"200 two-byte letters", times("é", 200), times("é", 200)},
        {"201 two-byte letters", times("é", 201), times("é", 200) + "…"},
        {"four-byte letters across the cut", "ab" + times("🌱", 300), "ab" + times("🌱", 198) + "…"},
        {"a three-byte letter at the cut", times("x", 199) + "✓✓", times("x", 199) + "✓…"},
        {"bytes that are no UTF-8 count one character each", times("\xff", 150) + times("c", 100),
         times("\xff", 150) + times("c", 50) + "…"},
        {"a sequence broken off counts as one", times("d", 199) + "\xe2\x9c" + "e", times("d", 199) + "\xe2\x9c…"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown_value(c.value), c.shown) << c.what;
}

class ErrorTextsTest : public CoreTest {};

// Sends an overlong value through one command after another and compares the whole message, so a
// text built without the shortening would fail here.
TEST_F(ErrorTextsTest, EveryTextThatQuotesAValueFromOutsideQuotesItsFirstTwoHundredCharacters) {
    // A path's characters from outside: two-byte letters, so that a cut by bytes would split one.
    const std::string long_value = times("é", 150) + times("z", 150);
    // The value has 300 characters in 450 bytes; the cut keeps the 150 two-byte letters and 50 of
    // the z's.
    const std::string shown = times("é", 150) + times("z", 50) + "…";
    const std::string absolute = "/" + long_value;
    // The leading slash is itself one of the 200 characters, so one z fewer fits: 1 + 150 + 49.
    const std::string shown_absolute = "/" + times("é", 150) + times("z", 49) + "…";
    // Turns a value into a quoted JSON string, ready to be placed in a body.
    const auto text = [](const std::string& value) { return ipc::dump_json(ipc::Json(value)); };
    // The first row gives a text of 10 MB where a number belongs, so the type error must shorten
    // what it quotes as well. In the last row the long value is the command name itself; its
    // pointer stays valid because long_value outlives the table.
    const struct {
        const char* command;
        std::string body;
        std::string message;
    } cases[] = {
        {"delete_bed", R"({"id":)" + text(std::string(10 << 20, '7')) + "}",
         "invalid args `id` for command `delete_bed`: invalid type: string \"" + times("7", 200) + "…\", expected i64"},
        {"get_journal_entry_by_date", R"({"date":)" + text(long_value) + "}",
         "invalid date '" + shown + "' (expected YYYY-MM-DD)"},
        {"list_financial_transactions", R"({"start":)" + text(long_value) + R"(,"end":"2025-12-31"})",
         "invalid date '" + shown + "'"},
        {"list_seasonal_tasks", R"({"year":2025,"season":)" + text(long_value) + "}",
         "invalid season '" + shown + "' (expected spring/summer/fall/winter)"},
        {"export_dataset_csv",
         R"({"dataset":)" + text(long_value) + R"(,"targetDir":)" + text((base() / "out").string()) + "}",
         "unknown dataset '" + shown + "'"},
        {"export_dataset_csv", R"({"dataset":"pantry_items","targetDir":)" + text(long_value) + "}",
         "export folder is not an absolute path: " + shown},
        {"run_backup", R"({"folder":)" + text(long_value) + "}", "backup target is not an absolute path: " + shown},
        {"upload_attachment", R"({"entityType":)" + text(long_value) + R"(,"entityId":1,"sourcePath":"/x"})",
         "invalid entity type '" + shown + "' (expected ASCII letters a-z and A-Z, digits, '_' and '-' only)"},
        {"upload_attachment", R"({"entityType":"journal_entry","entityId":1,"sourcePath":)" + text(absolute) + "}",
         "source file not found: " + shown_absolute},
        {long_value.c_str(), "{}", "Command " + shown + " not found"},
    };
    for (const auto& c : cases) {
        // The trace keeps only the first 40 bytes, so the long command name does not flood the
        // test output.
        SCOPED_TRACE(std::string(c.command).substr(0, 40));
        EXPECT_EQ(fail(c.command, c.body), c.message);
    }
}

}  // namespace
}  // namespace fennmoor::testing
