/*
 * Drives the freezer commands by name through the fixture and compares the JSON they answer or the
 * error text they fail with. Items go in through upsert_freezer_item or the add_freezer helper and
 * are read back through both the list and the summary, which must agree. The capacity is one
 * app_meta row, so its tests read that row with SQL beside the summary. The clock has to be fixed
 * before a write whose timestamps or age are compared, since both follow it.
 */
#include <array>
#include <limits>

#include "commands/freezer.hpp"
#include "dates.hpp"
#include "db/query.hpp"
#include "support/household_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;
using namespace std::chrono;
using namespace std::chrono_literals;

using FreezerTest = HouseholdTest;

// Subtracting on sys_days carries over month and year ends: 273 days before 2025-06-15 is
// 2024-09-15. A negative count gives a later date, so -1 is 2025-06-16.
std::string day_before(sys_days today, int days) {
    return dates::format_iso_date(year_month_day{today - std::chrono::days{days}});
}

TEST_F(FreezerTest, AnEmptyFreezerSumsToZeroAgainstTheDefaultCapacity) {
    // Comparing the dumped text, not the parsed value, also pins the order of the members and that
    // an empty weight total is written 0.0 while the package total stays an integer.
    EXPECT_EQ(ipc::dump_json(ok("get_freezer_summary")),
              R"({"total_weight_lbs":0.0,"total_packages":0,"capacity_lbs":300.0,"items":[]})");
    EXPECT_EQ(ok("list_freezer_items"), Json::array());
}

TEST_F(FreezerTest, InsertReturnsTheStoredItemAndTheSummaryTotalsEveryItem) {
    fix_now(sys_days{2025y / 6 / 15}, 1h + 2min + 3s + 4ms);
    auto roast =
        ok("upsert_freezer_item", payload_args(positional(freezer_item_payload({{"cut", " Chuck roast "},
                                                                                {"source", "hunter"},
                                                                                {"source_name", "Dale"},
                                                                                {"date_frozen", "2025-05-16"},
                                                                                {"weight_lbs", 3.25},
                                                                                {"package_count", 2},
                                                                                {"notes", "vacuum sealed"}}))));
    // The blanks around the cut come back as sent. From 2025-05-16 to the fixed day is 30 days,
    // and 30 / 30.437 is the age_months expected here.
    EXPECT_EQ(ipc::dump_json(roast),
              R"({"id":1,"cut":" Chuck roast ","source":"hunter","source_name":"Dale","date_frozen":"2025-05-16",)"
              R"("weight_lbs":3.25,"package_count":2,"notes":"vacuum sealed","created_at":"2025-06-15T01:02:03.004Z",)"
              R"("updated_at":"2025-06-15T01:02:03.004Z","age_months":0.9856424746197062,"age_warning":null})");
    auto bacon = add_freezer("Bacon", 1.5, 3);
    auto summary = ok("get_freezer_summary");
    EXPECT_EQ(summary["total_weight_lbs"], 4.75);
    EXPECT_EQ(summary["total_packages"], 5);
    // The roast comes first because it has a date and the bacon has none. The two weights, 3.25
    // and 1.5, are exact in binary, so their sum can be compared without a tolerance.
    EXPECT_EQ(summary["items"], Json::array({roast, bacon}));
    EXPECT_EQ(summary["items"], ok("list_freezer_items"));
}

TEST_F(FreezerTest, AgeInMonthsAndItsWarningFollowTheDaysSinceFreezing) {
    const sys_days today{2025y / 6 / 15};
    struct Case {
        // Json fields let one table expect a number, a text or null.
        Json date_frozen;
        Json age_months;
        Json warning;
    };
    // The first four rows stand on both sides of nine and twelve months: 273 / 30.437 is 8.97 and
    // 274 gives 9.002, 365 gives 11.99 and 366 gives 12.02. A future date has a negative age and
    // no warning. Text that is no calendar date, such as February 29 in 2025, is still accepted by
    // the write but has neither age nor warning.
    const Case cases[] = {
        {day_before(today, 273), 273 / 30.437, nullptr},
        {day_before(today, 274), 274 / 30.437, "caution"},
        {day_before(today, 365), 365 / 30.437, "caution"},
        {day_before(today, 366), 366 / 30.437, "old"},
        {day_before(today, 0), 0.0, nullptr},
        {day_before(today, -1), -1 / 30.437, nullptr},
        {"2025-02-29", nullptr, nullptr},
        {"last fall", nullptr, nullptr},
        {"", nullptr, nullptr},
        {nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ipc::dump_json(c.date_frozen));
        // Each case needs an empty table, because the checks below take element 0 of the list and
        // of the summary as the row just written.
        exec_sql("DELETE FROM freezer_items");
        // Noon shows that the age counts whole days: an item frozen today is 0.0 months old, not
        // half a day.
        fix_now(today, 12h);
        auto written = add_freezer("Ribs", 2, 1, c.date_frozen);
        for (const auto& item : {written, ok("list_freezer_items")[0], ok("get_freezer_summary")["items"][0]}) {
            EXPECT_EQ(item["age_months"], c.age_months);
            EXPECT_EQ(item["age_warning"], c.warning);
        }
    }
}

TEST_F(FreezerTest, ListPutsTheOldestMeatFirstTiesByCutThenTheUndated) {
    add_freezer("Steak", 1, 1);
    add_freezer("Liver", 1, 1, "2025-01-02");
    add_freezer("Brisket", 1, 1);
    add_freezer("Venison", 1, 1, "2024-11-30");
    add_freezer("ground", 1, 1, "2025-01-02");
    add_freezer("Ground", 1, 1, "2025-01-02");
    std::vector<std::string> cuts;
    for (const auto& item : ok("list_freezer_items")) cuts.push_back(item["cut"].get<std::string>());
    // Ties compare by bytes, so "Ground" and "Liver" precede "ground". Both the tied and the
    // undated items were added out of this order, so insertion order could not produce it.
    EXPECT_EQ(cuts, (std::vector<std::string>{"Venison", "Ground", "Liver", "ground", "Brisket", "Steak"}));
}

TEST_F(FreezerTest, UpdateKeepsCreatedAtAnUnknownIdFailsAndDeleteAnswersNull) {
    fix_now(sys_days{2025y / 6 / 15});
    const auto id = add_freezer("Ham", 5, 1)["id"].get<std::int64_t>();
    fix_now(sys_days{2025y / 6 / 16});
    auto updated = ok("upsert_freezer_item", payload_args(positional(freezer_item_payload({{"id", id},
                                                                                           {"cut", "Ham hock"},
                                                                                           {"source", "store"},
                                                                                           {"source_name", "Co-op"},
                                                                                           {"weight_lbs", 2},
                                                                                           {"package_count", 4}}))));
    EXPECT_EQ(updated["cut"], "Ham hock");
    EXPECT_EQ(updated["package_count"], 4);
    EXPECT_EQ(updated["created_at"], "2025-06-15T00:00:00.000Z");
    EXPECT_EQ(updated["updated_at"], "2025-06-16T00:00:00.000Z");
    // One row exists, so id + 1 names none. The empty list at the end also shows that this failed
    // update did not insert a row.
    const auto unknown = freezer_item_payload({{"id", id + 1}, {"cut", "Ham"}, {"source", "store"}});
    EXPECT_EQ(fail("upsert_freezer_item", payload_args(positional(unknown))), "database error: Query returned no rows");
    EXPECT_EQ(ok("delete_freezer_item", args({{"id", id}})), nullptr);
    // Deleting the same id again answers null as well, so a repeated delete is not an error.
    EXPECT_EQ(ok("delete_freezer_item", args({{"id", id}})), nullptr);
    EXPECT_EQ(ok("list_freezer_items"), Json::array());
}

TEST_F(FreezerTest, CapacityIsStoredAsItsShortestPlainDecimalAndReadsBackAsTheSameNumber) {
    struct Case {
        // Raw JSON text keeps the spelling under test, such as 250.0 or 1e-7, which building the
        // body from a double could change.
        const char* sent;
        const char* stored;
        double read;
    };
    const Case cases[] = {
        {"300", "300", 300},
        {"250.0", "250", 250},
        {"0.5", "0.5", 0.5},
        {"0", "0", 0},
        {"-0.0", "0", 0},
        {"0.1", "0.1", 0.1},
        {"123.456", "123.456", 123.456},
        {"1e-7", "0.0000001", 1e-7},
        {"1e21", "1000000000000000000000", 1e21},
        {"1.7976931348623157e308", nullptr, 1.7976931348623157e308},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        EXPECT_EQ(ok("set_freezer_capacity", std::string(R"({"capacityLbs":)") + c.sent + "}"), nullptr);
        const auto stored = query_text("SELECT value FROM app_meta WHERE key = 'freezer_capacity_lbs'");
        // The largest double has no expected text in the table. It is still checked for the
        // absence of an exponent and for reading back as the same number.
        if (c.stored) {
            EXPECT_EQ(stored, c.stored);
        }
        EXPECT_EQ(stored.find_first_of("eE"), std::string::npos);
        EXPECT_EQ(ok("get_freezer_summary")["capacity_lbs"].get<double>(), c.read);
    }
    // Ten writes leave one row, so setting the capacity replaces the value under its key.
    EXPECT_EQ(query_text("SELECT COUNT(*) FROM app_meta WHERE key = 'freezer_capacity_lbs'"), "1");
}

TEST_F(FreezerTest, ANegativeCapacityIsRefusedAndTheStoredOneStays) {
    // 420 differs from the default of 300, so finding it afterwards shows a kept value and not a
    // fallback.
    ok("set_freezer_capacity", R"({"capacityLbs":420})");
    for (const char* sent : {"-1", "-0.001", "-1e300"}) {
        SCOPED_TRACE(sent);
        EXPECT_EQ(fail("set_freezer_capacity", std::string(R"({"capacityLbs":)") + sent + "}"),
                  "capacity must be non-negative");
        EXPECT_EQ(query_text("SELECT value FROM app_meta WHERE key = 'freezer_capacity_lbs'"), "420");
    }
    // JSON carries no such numbers; the operation itself still refuses them.
    auto refused = app_.db->with_conn([](db::Connection& conn) {
        return std::array{commands::freezer::set_capacity_impl(conn, std::numeric_limits<double>::quiet_NaN()),
                          commands::freezer::set_capacity_impl(conn, std::numeric_limits<double>::infinity())};
    });
    // NaN satisfies no comparison with zero and gets the text for negatives. Positive infinity is
    // not negative, so it is refused for not being finite.
    EXPECT_EQ(refused[0].error().message(), "capacity must be non-negative");
    EXPECT_EQ(refused[1].error().message(), "capacity must be a finite number");
    EXPECT_EQ(query_text("SELECT value FROM app_meta WHERE key = 'freezer_capacity_lbs'"), "420");
}

TEST_F(FreezerTest, AStoredCapacityThatIsNotWhollyAFiniteDecimalNumberReadsAs300) {
    struct Case {
        const char* stored;
        double read;
    };
    // The whole text must be a number: a blank or newline at either end, a unit or a hex prefix
    // gives 300, and so does 1e999, which is too large for a double. -5 is read as it stands,
    // because the rule against negatives applies when setting.
    const Case cases[] = {
        {"250.5", 250.5}, {"-5", -5},     {"1e3", 1000}, {".5", 0.5},    {" 250", 300},
        {"250 ", 300},    {"250\n", 300}, {"", 300},     {"abc", 300},   {"12lbs", 300},
        {"nan", 300},     {"inf", 300},   {"-inf", 300}, {"1e999", 300}, {"0x10", 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        app_.db->with_conn([&](db::Connection& conn) {
            // A failed ASSERT here leaves the lambda, not the test, so the loop goes on to the
            // summary check with the failure recorded.
            ASSERT_TRUE(db::execute(conn,
                                    "INSERT INTO app_meta (key, value) VALUES ('freezer_capacity_lbs', ?1) "
                                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                    std::string(c.stored)));
        });
        EXPECT_EQ(ok("get_freezer_summary")["capacity_lbs"].get<double>(), c.read);
    }
}

// Rows another program wrote: a second item of ours that would pass 64 bits is refused.
TEST_F(FreezerTest, PackageTotalsBeyondA64BitIntegerFailRatherThanWrap) {
    add_freezer("Beef", 1, std::numeric_limits<std::int64_t>::max());
    exec_sql("INSERT INTO freezer_items (cut, source, weight_lbs, package_count) VALUES ('Pork', 'farmer', 1, 1)");
    // The total would be 9223372036854775807 + 1. SQLite's sum() reports this error for integers
    // that overflow, and the whole summary fails with it.
    EXPECT_EQ(fail("get_freezer_summary"), "database error: integer overflow");
}

}  // namespace
}  // namespace fennmoor::testing
