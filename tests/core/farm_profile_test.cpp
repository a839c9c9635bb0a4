/*
 * Drives the commands that update and read the farm profile, and checks both their answers and the
 * rows left in the app_meta table. An update takes a payload of optional labels, stores the given
 * ones as key and value rows, and answers the whole profile as it then stands. Tests compare that
 * answer, or a later read, with what the profile helper builds, and query the table where the
 * answer alone would not show what was stored. The tests count on a database that starts with no
 * label rows, which read as empty strings.
 */
#include "support/core_test.hpp"

namespace fennmoor::testing {
namespace {

using FarmProfileTest = CoreTest;

ipc::Json profile(std::string farm_name, std::string description, std::string location, std::string owner_name) {
    return ipc::Json{
        {"farm_name", farm_name}, {"description", description}, {"location", location}, {"owner_name", owner_name}};
}

TEST_F(FarmProfileTest, AFreshDatabaseReadsFourEmptyLabelsInTheirOrder) {
    auto result = ok("get_farm_profile");
    EXPECT_EQ(result, profile("", "", "", ""));
    std::vector<std::string> keys;
    // Relies on Json keeping the order in which keys were inserted; sorted keys would put
    // description first.
    for (auto& [k, v] : result.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"farm_name", "description", "location", "owner_name"}));
}

TEST_F(FarmProfileTest, EachLabelIsStoredUnderItsSettingsKey) {
    ok("update_farm_profile",
       R"({"payload":{"farm_name":"Hill Farm","description":"Roots","location":"Vale","owner_name":"Ada"}})");
    // Two labels change name on the way: description is stored as farm_description and location as
    // farm_location. Reading the table directly pins these keys, which a round trip through the
    // commands would not notice changing.
    EXPECT_EQ(query_text("SELECT value FROM app_meta WHERE key = 'farm_name'"), "Hill Farm");
    EXPECT_EQ(query_text("SELECT value FROM app_meta WHERE key = 'farm_description'"), "Roots");
    EXPECT_EQ(query_text("SELECT value FROM app_meta WHERE key = 'farm_location'"), "Vale");
    EXPECT_EQ(query_text("SELECT value FROM app_meta WHERE key = 'owner_name'"), "Ada");
    EXPECT_EQ(ok("get_farm_profile"), profile("Hill Farm", "Roots", "Vale", "Ada"));
}

TEST_F(FarmProfileTest, OnlyTheGivenLabelsChange) {
    ok("update_farm_profile",
       R"({"payload":{"farm_name":"Hill Farm","description":"Roots","location":"Vale","owner_name":"Ada"}})");
    struct Case {
        const char* payload;
        ipc::Json expected;
    };
    // The cases run in order on one database, so each expected profile carries over the earlier
    // changes. An absent label and a null one both leave the stored value. The array form is
    // positional: its second element is the description, so only that becomes "Greens".
    const Case cases[] = {
        {R"({"location":"Upper Vale"})", profile("Hill Farm", "Roots", "Upper Vale", "Ada")},
        {R"({"owner_name":"Bo","farm_name":null})", profile("Hill Farm", "Roots", "Upper Vale", "Bo")},
        {R"([null,"Greens",null,null])", profile("Hill Farm", "Greens", "Upper Vale", "Bo")},
        {R"({})", profile("Hill Farm", "Greens", "Upper Vale", "Bo")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ok("update_farm_profile", std::string(R"({"payload":)") + c.payload + "}"), c.expected) << c.payload;
    }
}

TEST_F(FarmProfileTest, TheFarmNameLosesUnicodeWhiteSpaceAtBothEndsAndTheOtherLabelsKeepIt) {
    // Two spaces before, a tab and a no-break space after; an ideographic space around the owner.
    auto result = ok(
        "update_farm_profile",
        R"({"payload":{"farm_name":"  Hill\u00a0Farm\t\u00a0","location":"  Vale\t","owner_name":"\u3000Ada\u3000"}})");
    // The no-break space inside the farm name survives, as only the ends are trimmed. The
    // description was not sent and reads as empty.
    EXPECT_EQ(result, profile("Hill\u00a0Farm", "", "  Vale\t", "\u3000Ada\u3000"));
    EXPECT_EQ(query_text("SELECT value FROM app_meta WHERE key = 'farm_name'"), "Hill\u00a0Farm");
}

TEST_F(FarmProfileTest, AnEmptyLabelIsStoredAsAnEmptyValue) {
    ok("update_farm_profile", R"({"payload":{"farm_name":"Hill Farm"}})");
    // Three spaces trim to an empty string, which counts as a given value and so replaces "Hill
    // Farm".
    EXPECT_EQ(ok("update_farm_profile", R"({"payload":{"farm_name":"   "}})"), profile("", "", "", ""));
    EXPECT_EQ(query_text("SELECT value FROM app_meta WHERE key = 'farm_name'"), "");
}

TEST_F(FarmProfileTest, RewritingALabelRefreshesItsUpdateTime) {
    ok("update_farm_profile", R"({"payload":{"location":"Vale"}})");
    // Backdating the row makes the check independent of how much time passes between the two
    // updates.
    exec_sql("UPDATE app_meta SET updated_at = '2000-01-01T00:00:00.000Z' WHERE key = 'farm_location'");
    // The same "Vale" is sent again, so the new time comes from the write itself and not from a
    // changed value.
    ok("update_farm_profile", R"({"payload":{"location":"Vale","owner_name":null}})");
    EXPECT_NE(query_text("SELECT updated_at FROM app_meta WHERE key = 'farm_location'"), "2000-01-01T00:00:00.000Z");
    EXPECT_EQ(query_text("SELECT count(*) FROM app_meta WHERE key = 'owner_name'"), "0");
}

TEST_F(FarmProfileTest, AFailingSecondStatementLeavesTheFirstLabelWrittenAndReturnsTheDatabaseError) {
    exec_sql(
        "CREATE TRIGGER refuse_description BEFORE INSERT ON app_meta WHEN NEW.key = 'farm_description' "
        "BEGIN SELECT RAISE(ABORT, 'description refused'); END;");
    EXPECT_EQ(
        fail("update_farm_profile", R"({"payload":{"farm_name":"Hill Farm","description":"Roots","location":"Vale"}})"),
        "database error: description refused");
    // The name written before the refused description stays, and the location after it was not
    // reached: the labels are not written as one transaction.
    EXPECT_EQ(ok("get_farm_profile"), profile("Hill Farm", "", "", ""));
}

TEST_F(FarmProfileTest, AnUpdateWithoutItsPayloadWritesNothing) {
    EXPECT_EQ(fail("update_farm_profile", R"({})"),
              "invalid args `payload` for command `update_farm_profile`: command update_farm_profile missing required "
              "key payload");
    EXPECT_EQ(ok("get_farm_profile"), profile("", "", "", ""));
}

TEST_F(FarmProfileTest, AnUnreadableStoredLabelFailsTheRead) {
    // The x'' literal stores a blob where text is expected; the read reports the type and does not
    // fall back to an empty label.
    exec_sql("INSERT INTO app_meta (key, value) VALUES ('farm_location', x'00ff')");
    EXPECT_EQ(fail("get_farm_profile"), "database error: Invalid column type Blob at index: 0, name: value");
}

}  // namespace
}  // namespace fennmoor::testing
