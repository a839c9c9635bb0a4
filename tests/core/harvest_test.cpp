/*
 * Checks how harvest events are saved, listed and summed, by sending JSON bodies to the commands
 * and comparing the replies, often as exact text. Set-up has a fixed order: a planting needs the
 * id of its crop, and an event needs the id of its planting. Both suite names are aliases of
 * GardenTest, so event tests and rollup tests share one fixture and its helpers. Literal ids such
 * as 1 and 2 in the expected text count up from empty tables within one test.
 */
#include <regex>

#include "support/garden_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;

using HarvestEventTest = GardenTest;
using RollupTest = GardenTest;

// A date in words, a negative quantity and an empty unit come back unaltered, so the command must
// not validate or normalise these columns. A rule added there would break this test.
TEST_F(HarvestEventTest, InsertWithIdAbsentOrNullStoresEveryValueAsSent) {
    const auto planting = add_planting(add_crop("Bean"), 2025);
    auto first = ok("upsert_harvest_event", payload_args(harvest_event_payload({{"planting_id", planting},
                                                                                {"date", "July 4th"},
                                                                                {"quantity", -2},
                                                                                {"unit", ""},
                                                                                {"disposition", "bartered"},
                                                                                {"notes", "n"}})));
    // The second event is sent as an array of field values instead of an object, so one test
    // covers both payload shapes.
    auto second =
        ok("upsert_harvest_event", payload_args(positional(harvest_event_payload({{"planting_id", planting},
                                                                                  {"date", "2025-07-05"},
                                                                                  {"quantity", 1.25},
                                                                                  {"unit", "bunches"},
                                                                                  {"disposition", "fresh"}}))));
    // The value of created_at differs from run to run, so just its shape is checked, with exactly
    // three decimals of a second and a Z. It is then erased so that the rest can be compared as
    // exact text.
    EXPECT_TRUE(std::regex_match(first["created_at"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)")));
    first.erase("created_at");
    // Comparing dumped text also fixes the member order and the number form: the integer -2 that
    // was sent comes back as -2.0.
    EXPECT_EQ(ipc::dump_json(first), R"({"id":1,"planting_id":1,"date":"July 4th","quantity":-2.0,"unit":"",)"
                                     R"("disposition":"bartered","notes":"n"})");
    EXPECT_EQ(second["id"], 2);
    EXPECT_EQ(second["quantity"], 1.25);
}

TEST_F(HarvestEventTest, UpdateChangesTheSixColumnsAndKeepsCreatedAt) {
    const auto crop = add_crop("Bean");
    const auto planting = add_planting(crop, 2025);
    const auto other = add_planting(crop, 2025);
    const auto id = add_harvest(planting, "2025-07-01", 2);
    // A known past timestamp replaces the one from the insert. Without it, an update that reset
    // created_at to the current time could not be told from one that kept it.
    exec_sql("UPDATE harvest_events SET created_at = '2025-07-01T10:00:00.000Z'");
    auto event = ok("upsert_harvest_event", payload_args(positional(harvest_event_payload({{"id", id},
                                                                                           {"planting_id", other},
                                                                                           {"date", "2025-07-02"},
                                                                                           {"quantity", 3},
                                                                                           {"unit", "kg"},
                                                                                           {"disposition", "frozen"},
                                                                                           {"notes", "moved"}}))));
    EXPECT_EQ(ipc::dump_json(event),
              R"({"id":1,"planting_id":2,"date":"2025-07-02","quantity":3.0,"unit":"kg",)"
              R"("disposition":"frozen","notes":"moved","created_at":"2025-07-01T10:00:00.000Z"})");
}

TEST_F(HarvestEventTest, FailuresReachThePageWithTheirTextsAndStoreNothing) {
    const auto planting = add_planting(add_crop("Bean"), 2025);
    struct Case {
        Json payload;
        std::string error;
    };
    // The first case names id 7 while the table is empty, so an unknown id is an error and does
    // not fall back to an insert. The second has no id and tries to insert, but planting 99 breaks
    // the foreign key.
    const Case cases[] = {
        {positional(harvest_event_payload({{"id", 7}, {"planting_id", planting}, {"date", "2025-07-01"}})),
         "database error: Query returned no rows"},
        {positional(harvest_event_payload({{"planting_id", 99}, {"date", "2025-07-01"}})),
         "database error: FOREIGN KEY constraint failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ipc::dump_json(c.payload));
        EXPECT_EQ(fail("upsert_harvest_event", payload_args(c.payload)), c.error);
        EXPECT_EQ(count_rows("harvest_events"), 0);
    }
}

TEST_F(HarvestEventTest, ListsAPlantingsEventsNewestDateFirst) {
    const auto crop = add_crop("Bean");
    const auto planting = add_planting(crop, 2025);
    const auto other = add_planting(crop, 2025);
    // The dates go in neither ascending nor descending, so the reply cannot match by insertion
    // order alone. The September event belongs to the other planting and would come first if the
    // filter were lost.
    add_harvest(planting, "2025-07-01", 1);
    add_harvest(planting, "2025-08-15", 2);
    add_harvest(other, "2025-09-01", 3);
    add_harvest(planting, "2025-07-20", 4);
    std::vector<std::string> dates;
    for (const auto& e : ok("list_harvests_for_planting", args({{"plantingId", planting}}))) {
        dates.push_back(e["date"].get<std::string>());
    }
    EXPECT_EQ(dates, (std::vector<std::string>{"2025-08-15", "2025-07-20", "2025-07-01"}));
    EXPECT_EQ(ok("list_harvests_for_planting", R"({"plantingId":404})"), Json::array());
}

TEST_F(RollupTest, SumsAYearPerCropMonthAndUnitPerDispositionAndPerMonth) {
    const auto bean = add_planting(add_crop("Bean"), 2025);
    const auto bean_blue = add_planting(add_crop("Bean", "Blue Lake"), 2025);
    const auto kale = add_planting(add_crop("Kale"), 2024);  // the planting's year does not select
    // The 2 and 1.5 lbs of plain Bean make one July cell of 3.5, while the 3 bunches keep a cell
    // of their own. The totals by month and disposition ignore the unit, so July is 2 + 1.5 + 3 +
    // 4 = 10.5.
    add_harvest(bean, "2025-07-01", 2, "lbs", "fresh");
    add_harvest(bean, "2025-07-15", 1.5, "lbs", "Fresh");
    add_harvest(bean, "2025-07-20", 3, "bunches", "fresh");
    add_harvest(bean_blue, "2025-07-02", 4, "lbs", "frozen");
    add_harvest(kale, "2025-01-01", 1, "lbs", "gifted");
    // A negative quantity is subtracted: "fresh" comes to 2 + 3 - 0.5 = 4.5. "Fresh" is a separate
    // entry with 1.5, because dispositions are grouped case-sensitively.
    add_harvest(kale, "2025-12-31", -0.5, "lbs", "fresh");
    add_harvest(kale, "2026-01-01", 100, "lbs", "fresh");
    // The year is selected by comparing text. This date begins with the upper bound 2025-12-31 but
    // is longer, so it sorts after it and drops out.
    add_harvest(kale, "2025-12-31T08:00", 100, "lbs", "fresh");
    add_harvest(kale, "2024-12-31", 100, "lbs", "fresh");
    EXPECT_EQ(ipc::dump_json(ok("monthly_harvest_rollup", R"({"year":2025})")),
              R"({"year":2025,"cells":[)"
              R"({"crop_name":"Bean","crop_variety":"","month":7,"quantity":3.0,"unit":"bunches"},)"
              R"({"crop_name":"Bean","crop_variety":"","month":7,"quantity":3.5,"unit":"lbs"},)"
              R"({"crop_name":"Bean","crop_variety":"Blue Lake","month":7,"quantity":4.0,"unit":"lbs"},)"
              R"({"crop_name":"Kale","crop_variety":"","month":1,"quantity":1.0,"unit":"lbs"},)"
              R"({"crop_name":"Kale","crop_variety":"","month":12,"quantity":-0.5,"unit":"lbs"}],)"
              R"("totals_by_disposition":[["Fresh",1.5],["fresh",4.5],["frozen",4.0],["gifted",1.0]],)"
              R"("totals_by_month":[[1,1.0],[7,10.5],[12,-0.5]]})");
}

TEST_F(RollupTest, AYearWithoutEventsGivesEmptyListsAndEchoesTheYear) {
    // One event exists in 2025, so the empty lists below come from the year filter and not from an
    // empty table.
    add_harvest(add_planting(add_crop("Bean"), 2025), "2025-07-01", 2);
    for (const char* year : {"2030", "-4", "0"}) {
        SCOPED_TRACE(year);
        EXPECT_EQ(
            ipc::dump_json(ok("monthly_harvest_rollup", std::string(R"({"year":)") + year + "}")),
            std::string(R"({"year":)") + year + R"(,"cells":[],"totals_by_disposition":[],"totals_by_month":[]})");
    }
}

TEST_F(RollupTest, AnEventDateSqliteCannotReadFailsTheWholeRollup) {
    // Both lie between the text bounds of 2025 (2025-6-1 would not: it sorts after 2025-12-31).
    for (const char* date : {"2025-1-5", "2025-07-32"}) {
        SCOPED_TRACE(date);
        // Clears the previous date's rows, so each unreadable date has to cause the failure by
        // itself.
        exec_sql("DELETE FROM harvest_events");
        const auto planting = add_planting(add_crop(std::string("Bean ") + date), 2025);
        add_harvest(planting, "2025-07-01", 2);
        add_harvest(planting, date, 1);
        // SQLite's date functions give NULL for such a date, and the month column cannot take
        // NULL. The readable event of 2025-07-01 does not rescue the reply: there is no partial
        // result.
        EXPECT_EQ(fail("monthly_harvest_rollup", R"({"year":2025})"),
                  "database error: Invalid column type Null at index: 2, name: month");
    }
}

// Here the row is filtered out before its month is read, so the same kind of unpadded date gives
// an empty result and no error.
TEST_F(RollupTest, AnUnpaddedDateOutsideTheTextBoundsIsNotCounted) {
    const auto planting = add_planting(add_crop("Bean"), 2025);
    add_harvest(planting, "2025-6-1", 1);
    EXPECT_EQ(ok("monthly_harvest_rollup", R"({"year":2025})")["cells"], Json::array());
}

}  // namespace
}  // namespace fennmoor::testing
