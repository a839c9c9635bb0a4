/*
 * Checks the command that turns one succession template into a series of plantings. The fixture
 * keeps a worked template whose fields a test can override, applies it through the command and
 * reads the stored dates back as text, so a case is a small change with its expected dates. The
 * tests cover the week and offset arithmetic up to and beyond its limits, the refusal of bad
 * templates, and the rule that a series is stored whole or not at all. The last one calls the
 * date-shifting function directly.
 */
#include <limits>
#include <string>
#include <vector>

#include "commands/planning.hpp"
#include "support/garden_test.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;
using namespace std::chrono;
using namespace std::chrono_literals;

// The ends of the 64-bit range, where unchecked arithmetic on a template value would overflow.
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

class SuccessionTest : public GardenTest {
protected:
    void SetUp() override {
        // The base set-up comes first because add_crop needs what it prepares.
        GardenTest::SetUp();
        crop_ = add_crop("Lettuce", "Buttercrunch");
    }
    // The worked template: weeks 10 to 30 of 2026 every 3 weeks, out after 28 days, harvest
    // from day 55 for 10 days; `fields` overrides members.
    Json template_with(const Json& fields = Json::object()) const {
        Json t = {{"crop_id", crop_},
                  {"year", 2026},
                  {"bed_id", nullptr},
                  {"first_week", 10},
                  {"last_week", 30},
                  {"interval_weeks", 3},
                  {"transplant_offset_days", 28},
                  {"harvest_offset_days", 55},
                  {"harvest_window_days", 10},
                  {"quantity_per_planting", nullptr},
                  {"notes", ""}};
        // A null override is stored as null; it does not remove the key.
        for (const auto& [key, value] : fields.items()) t[key] = value;
        return t;
    }
    Json apply(const Json& fields = Json::object()) {
        return ok("apply_succession_template", args({{"payload", template_with(fields)}}));
    }
    std::string refused(const Json& fields) {
        return fail("apply_succession_template", args({{"payload", template_with(fields)}}));
    }
    // The stored dates of every planting, in id order: seed start, transplant, planting, harvest
    // start and end, NULL as "-".
    std::vector<std::string> stored_dates() {
        // Each NULL becomes '-' because in SQLite joining text with NULL makes the whole result
        // NULL. The rows are joined with ';', which no date contains.
        const std::string rows = query_text(
            "SELECT group_concat(d, ';') FROM (SELECT ifnull(seed_start_date, '-') || ' ' || ifnull(transplant_date, "
            "'-') || ' ' || ifnull(planting_date, '-') || ' ' || ifnull(expected_harvest_start, '-') || ' ' || "
            "ifnull(expected_harvest_end, '-') AS d FROM plantings ORDER BY id)");
        std::vector<std::string> out;
        // group_concat over no rows is NULL, which query_text gives as this word.
        if (rows == "NULL") return out;
        // Cuts at each ';'. For the last row next is npos, so the length reaches past the end and
        // substr takes the rest.
        for (std::size_t at = 0;;) {
            const auto next = rows.find(';', at);
            out.push_back(rows.substr(at, next - at));
            if (next == std::string::npos) return out;
            at = next + 1;
        }
    }
    std::int64_t crop_ = 0;
};

TEST_F(SuccessionTest, TheWorkedTemplateSowsSevenTimesOnTheMondaysOfItsWeeks) {
    fix_now(sys_days{2026y / 1 / 20}, 7h + 30min);
    const auto ids = apply();
    // Weeks 10, 13, 16, 19, 22, 25 and 28 are sown; 31 would pass last_week 30.
    ASSERT_EQ(ids.size(), 7u);
    for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1], ids[i]);
    // Week 10 of 2026 begins on Monday 2 March. Adding 28 days gives the transplant on 30 March,
    // 55 days from sowing give the harvest start on 26 April, and 10 more give its end on 6 May.
    EXPECT_EQ(stored_dates(), (std::vector<std::string>{
                                  "2026-03-02 2026-03-30 2026-03-30 2026-04-26 2026-05-06",
                                  "2026-03-23 2026-04-20 2026-04-20 2026-05-17 2026-05-27",
                                  "2026-04-13 2026-05-11 2026-05-11 2026-06-07 2026-06-17",
                                  "2026-05-04 2026-06-01 2026-06-01 2026-06-28 2026-07-08",
                                  "2026-05-25 2026-06-22 2026-06-22 2026-07-19 2026-07-29",
                                  "2026-06-15 2026-07-13 2026-07-13 2026-08-09 2026-08-19",
                                  "2026-07-06 2026-08-03 2026-08-03 2026-08-30 2026-09-09",
                              }));
    const auto plantings = ok("list_plantings_by_year", R"({"year":2026})");
    ASSERT_EQ(plantings.size(), 7u);
    for (const auto& planting : plantings) {
        EXPECT_EQ(planting["crop_id"], crop_);
        EXPECT_TRUE(planting["bed_id"].is_null());
        EXPECT_TRUE(planting["actual_harvest_date"].is_null());
        EXPECT_TRUE(planting["quantity_planted"].is_null());
        EXPECT_EQ(planting["created_at"], "2026-01-20T07:30:00.000Z");
        EXPECT_EQ(planting["updated_at"], "2026-01-20T07:30:00.000Z");
    }
}

TEST_F(SuccessionTest, EveryPlantingTakesTheTemplatesBedQuantityAndNotes) {
    const auto bed = add_bed("North");
    const auto ids = apply({{"bed_id", bed},
                            {"quantity_per_planting", 24},
                            {"notes", "succession"},
                            {"first_week", 20},
                            {"last_week", 21},
                            {"interval_weeks", 1}});
    ASSERT_EQ(ids.size(), 2u);
    for (const auto& planting : ok("list_plantings_by_year", R"({"year":2026})")) {
        EXPECT_EQ(planting["bed_id"], bed);
        EXPECT_EQ(planting["bed_name"], "North");
        EXPECT_EQ(planting["quantity_planted"], 24);
        EXPECT_EQ(planting["notes"], "succession");
    }
}

TEST_F(SuccessionTest, WeekOneOf2026StartsInDecember2025WhileThePlantingsYearStays2026) {
    // ISO week 1 is the week that holds 4 January. In 2026 that day is a Sunday, so the week's
    // Monday is 29 December 2025, while the year column keeps the template's year.
    const auto ids = apply({{"first_week", 1}, {"last_week", 1}});
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(query_text("SELECT seed_start_date FROM plantings"), "2025-12-29");
    EXPECT_EQ(query_text("SELECT year FROM plantings"), "2026");
}

TEST_F(SuccessionTest, TheDatesFollowTheOffsetsEvenWhenTheyAreZeroNegativeOrMissing) {
    struct Case {
        const char* what;
        Json fields;
        std::string dates;
    };
    // The planting date is the transplant date, or the sowing date when the transplant offset is
    // null; an offset of 0 still records a transplant. Harvest counts from sowing, so changing
    // only the transplant offset leaves 26 April alone. The harvest end counts from its start, so
    // a window of -30 gives 27 March.
    const Case cases[] = {
        {"sown in place", {{"transplant_offset_days", nullptr}}, "2026-03-02 - 2026-03-02 2026-04-26 2026-05-06"},
        {"planted out on the day",
         {{"transplant_offset_days", 0}},
         "2026-03-02 2026-03-02 2026-03-02 2026-04-26 2026-05-06"},
        {"harvest counted from sowing",
         {{"transplant_offset_days", 28}},
         "2026-03-02 2026-03-30 2026-03-30 2026-04-26 2026-05-06"},
        {"a window that ends before it starts",
         {{"harvest_window_days", -30}},
         "2026-03-02 2026-03-30 2026-03-30 2026-04-26 2026-03-27"},
        {"offsets before sowing",
         {{"transplant_offset_days", -2}, {"harvest_offset_days", -62}},
         "2026-03-02 2026-02-28 2026-02-28 2025-12-30 2026-01-09"},
        // A shift past the calendar keeps the date it was to move.
        {"shifts beyond the calendar",
         {{"transplant_offset_days", kMax}, {"harvest_offset_days", kMin}, {"harvest_window_days", kMax}},
         "2026-03-02 2026-03-02 2026-03-02 2026-03-02 2026-03-02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec_sql("DELETE FROM plantings");
        Json fields = c.fields;
        // Both weeks are fixed after the copy, so each case has a single sowing on 2 March.
        fields["first_week"] = 10;
        fields["last_week"] = 10;
        ASSERT_EQ(apply(fields).size(), 1u);
        EXPECT_EQ(stored_dates(), std::vector<std::string>{c.dates});
    }
}

TEST_F(SuccessionTest, TheNumberOfSowingsFollowsTheSpanAndTheIntervalWithoutOverflow) {
    struct Case {
        std::int64_t first, last, interval;
        std::vector<std::string> sown;
    };
    // The count is the span divided by the interval, rounded down, plus one: weeks 10 to 12 give 2
    // / 3 + 1 = 1 sowing every 3 weeks and 2 / 2 + 1 = 2 every 2. With kMax, stepping to the next
    // week by plain addition would overflow, yet one sowing must still come out.
    const Case cases[] = {
        {15, 15, 1, {"2026-04-06"}},
        {10, 12, 3, {"2026-03-02"}},
        {10, 12, 2, {"2026-03-02", "2026-03-16"}},
        {10, 12, kMax, {"2026-03-02"}},
        {1, 52, kMax, {"2025-12-29"}},
        {50, 52, 1, {"2026-12-07", "2026-12-14", "2026-12-21"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last) + " every " + std::to_string(c.interval));
        exec_sql("DELETE FROM plantings");
        const auto ids = apply({{"first_week", c.first}, {"last_week", c.last}, {"interval_weeks", c.interval}});
        EXPECT_EQ(ids.size(), c.sown.size());
        std::vector<std::string> sown;
        // The first ten characters of a row are its seed start date.
        for (const auto& dates : stored_dates()) sown.push_back(dates.substr(0, 10));
        EXPECT_EQ(sown, c.sown);
    }
}

TEST_F(SuccessionTest, ATemplateThatCannotBeSownAnswersItsReasonAndWritesNothing) {
    struct Case {
        Json fields;
        std::string error;
    };
    // The first row breaks the interval rule and both week limits, and the interval is what gets
    // reported. Years outside 1 to 9999 pass those checks and fail when the week's date is worked
    // out. An unknown crop or bed is refused by the database's foreign keys.
    const Case cases[] = {
        {{{"interval_weeks", 0}, {"first_week", 0}, {"last_week", 99}}, "interval_weeks must be >= 1"},
        {{{"interval_weeks", kMin}}, "interval_weeks must be >= 1"},
        {{{"first_week", 0}}, "weeks must be 1..=52"},
        {{{"last_week", 53}}, "weeks must be 1..=52"},
        {{{"first_week", kMin}, {"last_week", 5}}, "weeks must be 1..=52"},
        {{{"first_week", 30}, {"last_week", 10}}, "last_week must be >= first_week"},
        {{{"year", kMax}}, "invalid ISO week 10 for year 9223372036854775807"},
        {{{"year", kMin}, {"first_week", 52}, {"last_week", 52}}, "invalid ISO week 52 for year -9223372036854775808"},
        {{{"year", 10000}}, "invalid ISO week 10 for year 10000"},
        {{{"year", 0}}, "invalid ISO week 10 for year 0"},
        {{{"crop_id", 999}}, "database error: FOREIGN KEY constraint failed"},
        {{{"bed_id", 999}}, "database error: FOREIGN KEY constraint failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        EXPECT_EQ(refused(c.fields), c.error);
        EXPECT_EQ(count_rows("plantings"), 0);
    }
}

TEST_F(SuccessionTest, AFailureAfterSomePlantingsRollsTheWholeSeriesBack) {
    add_planting(crop_, 2026, {{"notes", "already there"}});
    // Refuses the third sowing, week 16, once the first two have been inserted. ABORT undoes only
    // the failing statement, so those two disappear only if the whole series shares one
    // transaction.
    exec_sql(
        "CREATE TRIGGER refuse_third BEFORE INSERT ON plantings WHEN NEW.seed_start_date = '2026-04-13' "
        "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    EXPECT_EQ(refused(Json::object()), "database error: refused by the test");
    // The planting that was there before is the one left.
    EXPECT_EQ(count_rows("plantings"), 1);
    exec_sql("DROP TRIGGER refuse_third");
    // The same template now goes through, so the failed attempt left nothing behind that blocks a
    // new one.
    EXPECT_EQ(apply().size(), 7u);
}

TEST(OffsetIsoDate, ShiftsADateOrSaysWhyItCannot) {
    struct Case {
        const char* date;
        std::int64_t days;
        std::string expected;  // the shifted date or the error's message
    };
    // Text of the wrong shape and a well-formed date that does not exist get different messages,
    // and even a shift of 0 parses the date first. The result must stay within the years 1 to
    // 9999. kMin has no positive counterpart in 64 bits, so it cannot be negated and subtracted.
    const Case cases[] = {
        {"2026-03-02", 28, "2026-03-30"},
        {"2024-02-28", 1, "2024-02-29"},
        {"2025-01-01", -1, "2024-12-31"},
        {"2026-02-30", 1, "bad date '2026-02-30': no such calendar day"},
        {"2026-3-02", 1, "bad date '2026-3-02': expected YYYY-MM-DD"},
        {"", 0, "bad date '': expected YYYY-MM-DD"},
        {"9999-12-31", 1, "date '9999-12-31' shifted by 1 days falls outside the years 1 to 9999"},
        {"2026-03-02", kMin,
         "date '2026-03-02' shifted by -9223372036854775808 days falls outside the years 1 to 9999"},
    };
    for (const auto& c : cases) {
        const auto shifted = commands::planning::offset_iso_date(c.date, c.days);
        EXPECT_EQ(shifted ? *shifted : shifted.error().message(), c.expected) << c.date << " + " << c.days;
    }
}

}  // namespace
}  // namespace fennmoor::testing
