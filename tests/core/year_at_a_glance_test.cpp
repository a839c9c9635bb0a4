/*
 * Checks the yearly overview that the command get_year_at_a_glance answers: a list of rows, each
 * with a kind, a label, a color and twelve monthly numbers. The fixture's helpers store records
 * through the program's own commands, and the tests then ask for a year and compare its rows. What
 * a month's number means depends on the kind: days for a crop, percent for a goal or a season,
 * pounds for garlic. Lists of rows are compared whole and exactly, so the order in which a test
 * stores its records can matter.
 */
#include <limits>
#include <string>
#include <vector>

#include "support/garden_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;
using Months = std::vector<double>;

// `month` counts from 1 to 12, so only(5, 1) sets index 4, which is May. A month of 0 would wrap
// around to a huge index, as std::size_t has no negative values.
Months only(std::size_t month, double value) {
    Months months(12, 0.0);
    months[month - 1] = value;
    return months;
}

// The add_ helpers take the year a record belongs to apart from its dates, since the two may
// differ and several tests depend on that difference.
class YearAtAGlanceTest : public GardenTest {
protected:
    Json glance(std::int64_t year) { return ok("get_year_at_a_glance", args({{"year", year}})); }
    // The rows of one kind as label and months.
    std::vector<std::pair<std::string, Months>> rows_of(std::int64_t year, const std::string& kind) {
        std::vector<std::pair<std::string, Months>> out;
        // The answer is kept in a variable because, before C++23, a loop straight over
        // glance(year)["rows"] would run on a reference into a temporary already destroyed.
        const auto answer = glance(year);
        for (const auto& row : answer["rows"]) {
            // This looks at the rows of every kind, also those the filter below drops. The rows
            // kept stay in the reply's order, so comparing them with a list checks that order too.
            EXPECT_EQ(row["months"].size(), 12u) << row;
            if (row["kind"] == kind) out.emplace_back(row["label"], row["months"].get<Months>());
        }
        return out;
    }
    std::int64_t crop_with_color(const std::string& name, const std::string& variety, const std::string& color) {
        const Json payload = crop_payload({{"name", name}, {"variety", variety}, {"color", color}});
        return ok("upsert_crop", payload_args(payload))["id"].get<std::int64_t>();
    }
    // `target_date` is Json rather than text so that a test can pass null for a goal without a
    // date.
    void add_goal(std::int64_t year, const std::string& description, const Json& target_date, std::int64_t progress) {
        ok("upsert_annual_goal", payload_args(positional(annual_goal_payload({{"year", year},
                                                                              {"description", description},
                                                                              {"target_date", target_date},
                                                                              {"progress_percent", progress}}))));
    }
    // Stores `total` tasks and completes the first `done` of them, so (3, 1) leaves one of three
    // done. Completing is a second command, which needs the id the first one answered.
    void add_tasks(std::int64_t year, const std::string& season, int total, int done) {
        for (int i = 0; i < total; ++i) {
            const auto task = seasonal_task_payload({{"year", year}, {"season", season}, {"title", "t"}});
            const auto id = ok("upsert_seasonal_task", payload_args(positional(task)))["id"];
            if (i < done) ok("set_seasonal_task_complete", args({{"id", id}, {"completed", true}}));
        }
    }
    void add_garlic(std::int64_t year, const std::string& variety, double lbs, const Json& planted,
                    const Json& harvested) {
        ok("upsert_garlic_record", payload_args(garlic_record_payload({{"year", year},
                                                                       {"variety", variety},
                                                                       {"planting_date", planted},
                                                                       {"harvest_date", harvested},
                                                                       {"harvest_weight_lbs", lbs}})));
    }
};

// Both records have dates in 2026 but belong to 2025. The year stored with a record decides
// whether it is listed, not the year of its dates.
TEST_F(YearAtAGlanceTest, AYearWithNothingInItHasNoRows) {
    add_planting(add_crop("Kale"), 2025, {{"planting_date", "2026-05-01"}});
    add_goal(2025, "last year", "2026-01-01", 50);
    EXPECT_EQ(ipc::dump_json(glance(2026)), R"({"year":2026,"rows":[]})");
}

// Both the first and the last day count: March 30 to April 2 gives two days in March and two in
// April. Days outside the year asked for are cut off, so December 20 to January 10 leaves the 12
// days up to December 31.
TEST_F(YearAtAGlanceTest, ACropCountsEachDayFromItsStartToItsEndInTheMonthItFallsIn) {
    struct Case {
        const char* what;
        std::int64_t year;
        Json dates;
        // No row and a row of twelve zeros are different results. Valid dates that all lie in
        // another year still give a row of zeros, while a missing or unreadable start, or an end
        // before the start, gives none.
        std::optional<Months> months;  // none: the crop has no row
    };
    const Case cases[] = {
        {"only a planting date", 2026, {{"planting_date", "2026-05-10"}}, only(5, 1)},
        {"across a month end",
         2026,
         {{"seed_start_date", "2026-03-30"}, {"expected_harvest_end", "2026-04-02"}},
         Months{0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a harvest ending next January",
         2026,
         {{"transplant_date", "2026-12-20"}, {"expected_harvest_end", "2027-01-10"}},
         only(12, 12)},
        {"sown the December before",
         2026,
         {{"seed_start_date", "2025-12-01"}, {"expected_harvest_start", "2026-01-03"}},
         only(1, 3)},
        {"a leap February",
         2024,
         {{"seed_start_date", "2024-02-01"}, {"expected_harvest_end", "2024-02-29"}},
         only(2, 29)},
        {"a whole leap year",
         2024,
         {{"seed_start_date", "2024-01-01"}, {"expected_harvest_end", "2024-12-31"}},
         Months{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
        {"the seed start counts before later dates",
         2026,
         {{"seed_start_date", "2026-01-30"},
          {"transplant_date", "2026-02-10"},
          {"planting_date", "2026-02-11"},
          {"expected_harvest_start", "2026-02-02"}},
         Months{2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"every date in another year",
         2026,
         {{"seed_start_date", "2025-03-01"}, {"expected_harvest_end", "2025-06-01"}},
         Months(12, 0.0)},
        {"an end before the start",
         2026,
         {{"seed_start_date", "2026-05-10"}, {"expected_harvest_end", "2026-05-09"}},
         std::nullopt},
        {"a first stored start that is not a date",
         2026,
         {{"seed_start_date", "spring"}, {"planting_date", "2026-05-10"}},
         std::nullopt},
        {"no date at all", 2026, Json::object(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the plantings go; the crops of earlier cases stay. Without this their plantings
        // would add rows, and the check for exactly one crop row would fail.
        exec_sql("DELETE FROM plantings");
        add_planting(add_crop(c.what), c.year, c.dates);
        const auto crops = rows_of(c.year, "crop");
        if (!c.months) {
            EXPECT_TRUE(crops.empty());
            continue;
        }
        ASSERT_EQ(crops.size(), 1u);
        EXPECT_EQ(crops[0].second, *c.months);
    }
}

TEST_F(YearAtAGlanceTest, PlantingsOfOneCropAddUpInOneRowAndCropsSortByTheirTextsByteByByte) {
    const auto bean = crop_with_color("bean", "", "#111111");
    const auto blue = crop_with_color("Bean", "Blue Lake", "#222222");
    const auto plain = crop_with_color("Bean", "", "#333333");
    // `plain` is listed twice on purpose, to give one crop two plantings on the same day.
    for (auto crop : {bean, blue, plain, plain}) add_planting(crop, 2026, {{"planting_date", "2026-06-01"}});
    add_planting(plain, 2026, {{"seed_start_date", "2026-06-30"}, {"expected_harvest_end", "2026-07-01"}});
    add_planting(plain, 2026, {{"planting_date", "2026-06-31"}});  // not a day: left out
    const auto rows = glance(2026)["rows"];
    ASSERT_EQ(rows.size(), 3u);
    // The crops were stored in the reverse of this order. "Bean" comes before "bean" because a
    // capital B is the smaller byte, and the crop without a variety comes before "Blue Lake".
    EXPECT_EQ(rows[0]["label"], "Bean");
    EXPECT_EQ(rows[0]["color"], "#333333");
    // June is 3: one day for each of the two plantings on June 1, and June 30 from the third. That
    // third planting also gives July its 1.
    EXPECT_EQ(rows[0]["months"].get<Months>(), (Months{0, 0, 0, 0, 0, 3, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rows[1]["label"], "Bean \u2014 Blue Lake");
    EXPECT_EQ(rows[1]["color"], "#222222");
    EXPECT_EQ(rows[2]["label"], "bean");
    for (const auto& row : rows) EXPECT_EQ(row["kind"], "crop");
}

// A goal of the year keeps its row, with twelve zeros, when its date is null, falls in another
// year or names month 13. The goal of 2025 is left out although it is due in 2026. Rows are
// expected in the order the goals were stored.
TEST_F(YearAtAGlanceTest, AGoalShowsItsProgressInTheMonthItIsDueAndNothingOtherwise) {
    add_goal(2026, "Fence", "2026-09-15", 40);
    add_goal(2026, "Someday", nullptr, 70);
    add_goal(2026, "Next year", "2027-01-15", 80);
    add_goal(2026, "Odd date", "2026-13-01", 90);
    add_goal(2026, "Done", "2026-01-31", 100);
    add_goal(2025, "Other year", "2026-03-01", 10);
    const auto goals = rows_of(2026, "goal");
    const std::vector<std::pair<std::string, Months>> expected = {{"Fence", only(9, 40)},
                                                                  {"Someday", Months(12, 0.0)},
                                                                  {"Next year", Months(12, 0.0)},
                                                                  {"Odd date", Months(12, 0.0)},
                                                                  {"Done", only(1, 100)}};
    EXPECT_EQ(goals, expected);
    const auto answer = glance(2026);
    // Only goals were stored, so no filter by kind is needed. The comparison above has already
    // made sure that the list is not empty.
    for (const auto& row : answer["rows"]) EXPECT_EQ(row["color"], "#0ea5e9");
}

// Winter fills January, February and December of the one year asked for, not a December and the
// two months after it. Summer has tasks only in 2025 and gets no row, while fall, with none of its
// two tasks done, gets a row of zeros.
TEST_F(YearAtAGlanceTest, ASeasonWithTasksShowsItsShareDoneInItsThreeMonthsWinterInTheSameYear) {
    add_tasks(2026, "spring", 3, 1);
    add_tasks(2026, "fall", 2, 0);
    add_tasks(2026, "winter", 4, 4);
    add_tasks(2025, "summer", 2, 2);
    // The doubles are compared exactly, so the order of these operations matters: another way of
    // writing the same share could round differently in the last bit.
    const double third = 1.0 / 3.0 * 100.0;
    const std::vector<std::pair<std::string, Months>> expected = {
        {"Spring (1/3)", Months{0, 0, third, third, third, 0, 0, 0, 0, 0, 0, 0}},
        {"Fall (0/2)", Months(12, 0.0)},
        {"Winter (4/4)", Months{100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100}},
    };
    EXPECT_EQ(rows_of(2026, "season"), expected);
    const auto answer = glance(2026);
    for (const auto& row : answer["rows"]) EXPECT_EQ(row["color"], "#a16207");
}

// The weight is added once for each of the two dates that falls in the year. "Chesnok Red" was
// planted and harvested in March, so it shows 3 + 3 = 6, while the planting of "Music" in 2025
// adds nothing.
TEST_F(YearAtAGlanceTest, AGarlicRecordAddsItsWeightInItsHarvestAndPlantingMonthsOfTheYear) {
    add_garlic(2026, "Music", 12.5, "2025-10-20", "2026-07-05");
    add_garlic(2026, "Chesnok Red", 3, "2026-03-01", "2026-03-30");
    add_garlic(2026, "German White", 4, nullptr, "not a date");
    add_garlic(2025, "Music", 9, "2025-01-01", "2026-07-01");
    const std::vector<std::pair<std::string, Months>> expected = {
        {"Garlic \u2014 Music", only(7, 12.5)},
        {"Garlic \u2014 Chesnok Red", only(3, 6)},
        {"Garlic \u2014 German White", Months(12, 0.0)},
    };
    EXPECT_EQ(rows_of(2026, "garlic"), expected);
    const auto answer = glance(2026);
    for (const auto& row : answer["rows"]) EXPECT_EQ(row["color"], "#7c3aed");
}

// The four kinds are stored in the reverse of the order expected, so a reply that merely followed
// the order of storing would fail.
TEST_F(YearAtAGlanceTest, RowsComeAsCropsThenGoalsThenSeasonsThenGarlic) {
    add_garlic(2026, "Music", 1, nullptr, nullptr);
    add_tasks(2026, "summer", 1, 0);
    add_goal(2026, "Goal", nullptr, 0);
    add_planting(add_crop("Kale"), 2026, {{"planting_date", "2026-05-10"}});
    std::vector<std::string> kinds;
    const auto answer = glance(2026);
    for (const auto& row : answer["rows"]) kinds.push_back(row["kind"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"crop", "goal", "season", "garlic"}));
}

TEST_F(YearAtAGlanceTest, TheYearsAtTheLimitsOfTheIntegerRangeListTheirRowsWithoutADayInThem) {
    for (const auto year : {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        SCOPED_TRACE(year);
        add_planting(add_crop("Kale " + std::to_string(year)), year,
                     {{"seed_start_date", "9999-12-01"}, {"expected_harvest_end", "9999-12-31"}});
        add_goal(year, "Goal", "9999-12-31", 10);
        add_tasks(year, "fall", 1, 1);
        add_garlic(year, "Music", 2, "9999-12-31", nullptr);
        // `rows` holds the whole answer here, hence rows["rows"] below. Four rows, one of each
        // kind, also show that the second year does not pick up the records of the first.
        const auto rows = glance(year);
        EXPECT_EQ(rows["year"], year);
        ASSERT_EQ(rows["rows"].size(), 4u);
        for (const auto& row : rows["rows"]) {
            // A season takes its months from its name and not from a date, so its completed task
            // can show in a year that no date reaches.
            if (row["kind"] == "season") continue;
            EXPECT_EQ(row["months"].get<Months>(), Months(12, 0.0)) << row["label"];
        }
    }
    // The last year a date can name counts up to its last day.
    add_planting(add_crop("Late"), 9999, {{"seed_start_date", "9999-12-01"}, {"expected_harvest_end", "9999-12-31"}});
    EXPECT_EQ(rows_of(9999, "crop")[0].second, only(12, 31));
}

}  // namespace
}  // namespace fennmoor::testing
