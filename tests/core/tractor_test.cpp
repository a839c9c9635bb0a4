/*
 * Drives the tractor log through the application's commands: sessions and services are stored by
 * upserts, and the status and list commands are then read back to check what is derived from those
 * rows. The fixture's builders make a payload, its wrappers send it, and the tests compare the
 * returned JSON or the error text. Rows gather in one database during a test, so the order of
 * inserts matters wherever ids or ties are checked. Tests that compare timestamps fix the clock
 * before the write they look at.
 */
#include <string>
#include <vector>

#include "support/garden_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;
using namespace std::chrono;
using namespace std::chrono_literals;

class TractorTest : public GardenTest {
protected:
    // The readings are passed on unchecked, so a test can also build a session that must be
    // refused, such as 100.5 to 100.4.
    static Json session(const std::string& date, double start, double end, double fuel = 0,
                        const std::string& activity = "") {
        return tractor_session_payload({{"date", date},
                                        {"hours_start", start},
                                        {"hours_end", end},
                                        {"activity", activity},
                                        {"fuel_added_gal", fuel}});
    }
    // The type is free text; the ordering test uses it as a label to tell rows apart.
    static Json service(const std::string& date, double hours, const std::string& type = "oil-change",
                        double cost = 0) {
        return tractor_service_payload(
            {{"date", date}, {"hours_at_service", hours}, {"service_type", type}, {"cost", cost}});
    }
    // Goes through ok(), so it is for payloads that must be accepted, and gives back the stored
    // row with its id. A payload carrying an id updates that row instead of adding one. Refusals
    // are tested by calling fail() directly.
    Json add_session(const Json& payload) { return ok("upsert_tractor_session", args({{"payload", payload}})); }
    Json add_service(const Json& payload) { return ok("upsert_tractor_service", args({{"payload", payload}})); }
    Json status() { return ok("get_tractor_status"); }
};

// Comparing the dumped text also pins the order of the keys and the number forms: hours are
// written 0.0, the session count 0, and a missing service null.
TEST_F(TractorTest, WithNothingLoggedTheFirstMilestoneIsDueAndThereIsNoLastService) {
    EXPECT_EQ(ipc::dump_json(status()),
              R"({"current_hours":0.0,"total_sessions":0,"total_fuel_gal":0.0,"total_service_cost":0.0,)"
              R"("next_service_hours":250.0,"hours_until_next_service":250.0,"last_service_hours":null,)"
              R"("last_service_type":null})");
    EXPECT_EQ(ok("list_tractor_sessions"), Json::array());
    EXPECT_EQ(ok("list_tractor_service"), Json::array());
}

// Each milestone is passed once the meter reaches it, whether a session or a service read it.
TEST_F(TractorTest, TheNextMilestoneIsTheFirstStrictlyAboveTheCurrentHoursAtEveryBoundary) {
    // The expected values are Json rather than double because both become null once the last
    // milestone is passed.
    struct Case {
        double hours;
        Json next;
        Json until;
    };
    // The milestones are 250, 500, 1000, 1500 and 2000. A meter at exactly 250 has passed the
    // first, so 500 is next with 250 left; at 2000 none remains. The last row writes 250 - 249.9
    // because the comparison is exact and that difference in doubles is not the literal 0.1.
    const Case cases[] = {
        {0, 250.0, 250.0},        {0.5, 250.0, 249.5},         {249.5, 250.0, 0.5},   {250, 500.0, 250.0},
        {499.75, 500.0, 0.25},    {500, 1000.0, 500.0},        {999.5, 1000.0, 0.5},  {1000, 1500.0, 500.0},
        {1499.5, 1500.0, 0.5},    {1500, 2000.0, 500.0},       {1999.5, 2000.0, 0.5}, {2000, nullptr, nullptr},
        {2400, nullptr, nullptr}, {249.9, 250.0, 250 - 249.9},
    };
    for (const auto& c : cases) {
        for (bool by_service : {false, true}) {
            SCOPED_TRACE(std::to_string(c.hours) + (by_service ? " by a service" : " by a session"));
            // Both tables are emptied because the current hours are the maximum over the two. A
            // 2400 left from an earlier round would hide the 249.9 that follows it.
            exec_sql("DELETE FROM tractor_sessions");
            exec_sql("DELETE FROM tractor_service");
            if (by_service)
                add_service(service("2025-01-01", c.hours));
            else
                add_session(session("2025-01-01", 0, c.hours));
            const auto got = status();
            EXPECT_EQ(got["current_hours"], c.hours);
            EXPECT_EQ(got["next_service_hours"], c.next);
            EXPECT_EQ(got["hours_until_next_service"], c.until);
        }
    }
}

TEST_F(TractorTest, CurrentHoursIsTheHighestReadingOfSessionsAndServicesAndTotalsAddAsSent) {
    add_session(session("2025-04-01", 590, 600, 3.5));
    add_service(service("2025-04-02", 612, "250-hr", 80.25));
    EXPECT_EQ(status()["current_hours"], 612.0);
    // The session's 700 now exceeds the service's 612, and the later service at 5 hours cannot
    // pull the maximum down. Negative amounts are summed as they are: 3.5 - 1.25 gives 2.25
    // gallons and 80.25 - 10 gives 70.25.
    add_session(session("2025-04-03", 612, 700, -1.25));
    add_service(service("2025-04-04", 5, "custom", -10));
    const auto got = status();
    EXPECT_EQ(got["current_hours"], 700.0);
    EXPECT_EQ(got["total_sessions"], 2);
    EXPECT_EQ(got["total_fuel_gal"], 2.25);
    EXPECT_EQ(got["total_service_cost"], 70.25);
    EXPECT_EQ(got["next_service_hours"], 1000.0);
    EXPECT_EQ(got["hours_until_next_service"], 300.0);
}

// Hours and type must come from the same row: the January service at 480 wins over the September
// one at 120.
TEST_F(TractorTest, TheLastServiceIsTheOneAtTheHighestReadingNotTheLatestDate) {
    add_service(service("2025-01-01", 480, "500-hr"));
    add_service(service("2025-09-01", 120, "oil-change"));
    const auto got = status();
    EXPECT_EQ(got["last_service_hours"], 480.0);
    EXPECT_EQ(got["last_service_type"], "500-hr");
}

// Sessions "a" and "c" share a date, and the one added later comes first. Among services the
// reading decides before the date, so 300 leads although its date is the oldest; the two at 100
// then fall back to the newer date.
TEST_F(TractorTest, SessionsAreListedNewestFirstAndServicesByFallingReadingThenDate) {
    for (const auto& [date, activity] : std::vector<std::pair<std::string, std::string>>{
             {"2025-05-01", "a"}, {"2025-05-03", "b"}, {"2025-05-01", "c"}}) {
        add_session(session(date, 1, 2, 0, activity));
    }
    std::vector<std::string> activities;
    for (const auto& s : ok("list_tractor_sessions")) activities.push_back(s["activity"].get<std::string>());
    EXPECT_EQ(activities, (std::vector<std::string>{"b", "c", "a"}));

    add_service(service("2025-01-01", 100, "old"));
    add_service(service("2025-03-01", 100, "new"));
    add_service(service("2024-01-01", 300, "highest"));
    std::vector<std::string> types;
    for (const auto& s : ok("list_tractor_service")) types.push_back(s["service_type"].get<std::string>());
    EXPECT_EQ(types, (std::vector<std::string>{"highest", "new", "old"}));
}

TEST_F(TractorTest, ASessionRunsItsReadingsDifferenceAndReversedReadingsAreRefusedAfterTheDate) {
    fix_now(sys_days{2025y / 4 / 5}, 6h);
    auto stored = add_session(session("2025-04-05", 100, 100, 1, "mowing"));
    EXPECT_EQ(ipc::dump_json(stored),
              R"({"id":1,"date":"2025-04-05","hours_start":100.0,"hours_end":100.0,"activity":"mowing",)"
              R"("fuel_added_gal":1.0,"implements_used":"","notes":"","hours_run":0.0,)"
              R"("created_at":"2025-04-05T06:00:00.000Z","updated_at":"2025-04-05T06:00:00.000Z"})");
    EXPECT_EQ(add_session(session("2025-04-05", 100.25, 102))["hours_run"], 1.75);
    // The date is valid here, so the check of the readings is reached. The next call has both
    // faults and must report the date.
    EXPECT_EQ(fail("upsert_tractor_session", args({{"payload", session("2025-04-05", 100.5, 100.4)}})),
              "hours_end must be >= hours_start");
    EXPECT_EQ(fail("upsert_tractor_session", args({{"payload", session("2025-02-30", 100.5, 100.4)}})),
              "invalid date '2025-02-30'");
    // Neither refused payload left a row.
    EXPECT_EQ(count_rows("tractor_sessions"), 2);
    // Rows written by another tool with reversed readings ran no hours.
    exec_sql("INSERT INTO tractor_sessions (date, hours_start, hours_end) VALUES ('2025-04-06', 9, 8)");
    // The inserted row has the latest date and so is listed first; 8 - 9 would be -1, but the
    // result stops at zero.
    EXPECT_EQ(ok("list_tractor_sessions")[0]["hours_run"], 0.0);
}

TEST_F(TractorTest, UpdatesKeepCreatedAtAndAnUnknownIdChangesNothing) {
    fix_now(sys_days{2025y / 4 / 5});
    Json s = session("2025-04-05", 1, 2);
    Json v = service("2025-04-05", 2);
    // The right side is evaluated first, so the payload is sent before the new id is written into
    // it. Sending it again below then updates that row.
    s["id"] = add_session(s)["id"];
    v["id"] = add_service(v)["id"];
    // Moving the clock by a day makes a kept created_at distinguishable from a renewed updated_at.
    fix_now(sys_days{2025y / 4 / 6});
    s["activity"] = "tilling";
    v["parts"] = "filter";
    const auto session_back = add_session(s);
    const auto service_back = add_service(v);
    EXPECT_EQ(session_back["activity"], "tilling");
    EXPECT_EQ(service_back["parts"], "filter");
    for (const auto& back : {session_back, service_back}) {
        EXPECT_EQ(back["created_at"], "2025-04-05T00:00:00.000Z");
        EXPECT_EQ(back["updated_at"], "2025-04-06T00:00:00.000Z");
    }
    s["id"] = 77;
    v["id"] = 77;
    EXPECT_EQ(fail("upsert_tractor_session", args({{"payload", s}})), "database error: Query returned no rows");
    EXPECT_EQ(fail("upsert_tractor_service", args({{"payload", v}})), "database error: Query returned no rows");
    EXPECT_EQ(count_rows("tractor_sessions"), 1);
    EXPECT_EQ(count_rows("tractor_service"), 1);
    // Unlike an upsert, deleting an id that does not exist succeeds and returns null.
    EXPECT_EQ(ok("delete_tractor_session", R"({"id":77})"), nullptr);
    EXPECT_EQ(ok("delete_tractor_service", R"({"id":77})"), nullptr);
    EXPECT_EQ(ok("delete_tractor_session", R"({"id":1})"), nullptr);
    EXPECT_EQ(ok("delete_tractor_service", R"({"id":1})"), nullptr);
    // Either row, had it survived, would still give 2 hours.
    EXPECT_EQ(status()["current_hours"], 0.0);
}

// A status of zero hours over a table it could not read would call a worn tractor new.
TEST_F(TractorTest, AStatusTheDatabaseCannotGiveIsAnErrorNotZeroHours) {
    struct Case {
        const char* sql;
        const char* error;
    };
    // The order matters: the blob row of the second case stays in tractor_service until the third
    // case drops the table.
    const Case cases[] = {
        {"INSERT INTO tractor_sessions (date, hours_end) VALUES ('2025-01-01', 'lots')",
         "database error: Invalid column type Text at index: 0, name: COALESCE(MAX(hours_end), 0)"},
        {"INSERT INTO tractor_service (date, hours_at_service, service_type) VALUES ('2025-01-01', X'00', 'x')",
         "database error: Invalid column type Blob at index: 0, name: COALESCE(MAX(hours_at_service), 0)"},
        {"DROP TABLE tractor_service", "database error: no such table: tractor_service"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        exec_sql(c.sql);
        EXPECT_EQ(fail("get_tractor_status"), c.error);
        // Without this the text reading of the first case would still be there and its error would
        // be reported for the second.
        exec_sql("DELETE FROM tractor_sessions");
    }
}

}  // namespace
}  // namespace fennmoor::testing
