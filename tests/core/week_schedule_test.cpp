/*
 * Checks the weekly job list, in which each dated step of a planting becomes an item of its own
 * when its stored date lies within the requested window. Most tests add plantings through plant(),
 * which records a label for each new id, and read them through schedule(), which turns the
 * returned items back into short labelled strings. The shared crop is made in SetUp, before any
 * planting refers to it. Dates are compared as text, which decides where odd stored values land.
 */
#include "support/garden_test.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;

class WeekScheduleTest : public GardenTest {
protected:
    // "<notes of the planting>:<kind>:<date>" for each item, in the order returned.
    std::vector<std::string> schedule(const std::string& start, const std::string& end) {
        std::vector<std::string> out;
        // The items are not sorted here, so a test that compares the result directly also checks
        // the command's order.
        auto items = ok("list_week_schedule", args({{"weekStart", start}, {"weekEnd", end}}));
        for (const auto& item : items) {
            // at() throws for an id that plant() did not record, so tests calling add_planting
            // themselves compare the raw JSON instead.
            out.push_back(notes_.at(item["planting_id"].get<std::int64_t>()) + ":" + item["kind"].get<std::string>() +
                          ":" + item["date"].get<std::string>());
        }
        return out;
    }

    // The label goes into the notes column as well as the map, which lets a test find the row
    // again with SQL.
    void plant(const std::string& label, const Json& dates, std::int64_t year = 2025) {
        Json fields = dates;
        fields["notes"] = label;
        notes_[add_planting(crop_, year, fields)] = label;
    }

    std::int64_t crop_ = 0;
    std::map<std::int64_t, std::string> notes_;

    void SetUp() override {
        GardenTest::SetUp();
        crop_ = add_crop("Pea");
    }
};

// The first planting belongs to year 2024 but has a date in 2025, and is listed by that date. The
// second has neither bed nor quantity: it must still appear, with null for both.
TEST_F(WeekScheduleTest, AnItemCarriesThePlantingsFieldsAndTheStoredDate) {
    const auto bed = add_bed("South");
    const auto crop = add_crop("Bean", "Provider");
    add_planting(crop, 2024, {{"bed_id", bed}, {"quantity_planted", 30}, {"planting_date", "2025-05-06"}});
    add_planting(add_crop("Kale"), 2025, {{"planting_date", "2025-05-07"}});
    EXPECT_EQ(ipc::dump_json(ok("list_week_schedule", R"({"weekStart":"2025-05-04","weekEnd":"2025-05-10"})")),
              R"([{"planting_id":1,"crop_name":"Bean","crop_variety":"Provider","bed_name":"South",)"
              R"("quantity_planted":30,"kind":"plant","date":"2025-05-06","year":2024},)"
              R"({"planting_id":2,"crop_name":"Kale","crop_variety":"","bed_name":null,)"
              R"("quantity_planted":null,"kind":"plant","date":"2025-05-07","year":2025}])");
}

// Windows at the edges, over one set of plantings.
TEST_F(WeekScheduleTest, SelectsByInclusiveTextWindowsAndSortsByDateThenKind) {
    // One planting gives two items on the same day. They come out as plant, then transplant, by
    // the text of the kind and not in the order given here.
    plant("tuesday", {{"transplant_date", "2025-05-06"}, {"planting_date", "2025-05-06"}});
    plant("oneday-harvest", {{"expected_harvest_start", "2025-05-06"}, {"expected_harvest_end", "2025-05-06"}});
    // Its dates are exactly the two bounds of the week from 4 to 10 May, so both ends must be
    // inclusive.
    plant("edges", {{"seed_start_date", "2025-05-04"}, {"expected_harvest_end", "2025-05-10"}});
    // An actual harvest date makes no item: this label is in none of the expected lists, although
    // its day is inside several windows.
    plant("actual", {{"actual_harvest_date", "2025-05-06"}});
    plant("no-dates", {});
    // As text, "2025-5-6" follows "2025-12-31" because '5' is greater than '1' at the first
    // character of the month.
    plant("unpadded", {{"planting_date", "2025-5-6"}});
    plant("empty", {{"planting_date", ""}});
    plant("not-a-day", {{"planting_date", "2025-02-30"}});
    // A longer text sorts after its own prefix, so this comes after "2025-05-06" yet before
    // "2025-05-07".
    plant("timed", {{"planting_date", "2025-05-06T08:00"}});
    // The last of these dates is one day past the window that ends on 2026-01-03 and must be left
    // out of it.
    plant("new-year", {{"seed_start_date", "2025-12-31"},
                       {"transplant_date", "2026-01-01"},
                       {"planting_date", "2026-01-03"},
                       {"expected_harvest_start", "2026-01-04"}});
    // The planting's year is 2019, which must not keep its 2025 date out of the window.
    plant("old-year", {{"expected_harvest_start", "2025-12-28"}}, 2019);

    struct Case {
        const char* start;
        const char* end;
        std::vector<std::string> items;
    };
    // Within a day the kinds sort as text: harvest_end, harvest_start, plant, transplant. No two
    // items in a window share both date and kind, so the order is fully determined and the lists
    // can be compared as they stand.
    const Case cases[] = {
        // A one-day window; a stored date with a time sorts after its day and falls outside it.
        {"2025-05-06",
         "2025-05-06",
         {"oneday-harvest:harvest_end:2025-05-06", "oneday-harvest:harvest_start:2025-05-06",
          "tuesday:plant:2025-05-06", "tuesday:transplant:2025-05-06"}},
        {"2025-05-04",
         "2025-05-10",
         {"edges:seed_start:2025-05-04", "oneday-harvest:harvest_end:2025-05-06",
          "oneday-harvest:harvest_start:2025-05-06", "tuesday:plant:2025-05-06", "tuesday:transplant:2025-05-06",
          "timed:plant:2025-05-06T08:00", "edges:harvest_end:2025-05-10"}},
        {"2025-05-05",
         "2025-05-09",
         {"oneday-harvest:harvest_end:2025-05-06", "oneday-harvest:harvest_start:2025-05-06",
          "tuesday:plant:2025-05-06", "tuesday:transplant:2025-05-06", "timed:plant:2025-05-06T08:00"}},
        {"2025-05-07", "2025-05-06", {}},  // start after end
        // Across the new year; the unpadded 2025-5-6 compares as text, which puts it here.
        {"2025-12-28",
         "2026-01-03",
         {"old-year:harvest_start:2025-12-28", "new-year:seed_start:2025-12-31", "unpadded:plant:2025-5-6",
          "new-year:transplant:2026-01-01", "new-year:plant:2026-01-03"}},
        // A stored day that does not exist is kept as it is and compared as text.
        {"2025-02-28", "2025-03-01", {"not-a-day:plant:2025-02-30"}},
        {"2025-05-01",
         "2025-05-31",
         {"edges:seed_start:2025-05-04", "oneday-harvest:harvest_end:2025-05-06",
          "oneday-harvest:harvest_start:2025-05-06", "tuesday:plant:2025-05-06", "tuesday:transplant:2025-05-06",
          "timed:plant:2025-05-06T08:00", "edges:harvest_end:2025-05-10"}},
        {"2025-05-01",
         "2025-05-07",
         {"edges:seed_start:2025-05-04", "oneday-harvest:harvest_end:2025-05-06",
          "oneday-harvest:harvest_start:2025-05-06", "tuesday:plant:2025-05-06", "tuesday:transplant:2025-05-06",
          "timed:plant:2025-05-06T08:00"}},
        {"2030-01-01", "2030-12-31", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " .. " + c.end);
        EXPECT_EQ(schedule(c.start, c.end), c.items);
    }
}

TEST_F(WeekScheduleTest, JobsEqualInDateAndKindAreAllListed) {
    plant("first", {{"planting_date", "2025-05-06"}});
    plant("second", {{"planting_date", "2025-05-06"}});
    auto items = schedule("2025-05-06", "2025-05-06");
    // Date and kind are equal, so the order of the two is left open; sorting the strings makes the
    // comparison independent of it.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"first:plant:2025-05-06", "second:plant:2025-05-06"}));
}

// No match is an empty array, not null or an error.
TEST_F(WeekScheduleTest, NoPlantingsGiveAnEmptyList) {
    EXPECT_EQ(ok("list_week_schedule", R"({"weekStart":"2025-01-01","weekEnd":"2025-12-31"})"), Json::array());
}

// Bounds are held to a stricter rule than stored dates: an unpadded day or one with a time is
// accepted in a planting but refused here. Each bad value is tried on either side with a valid
// partner, so the error can only come from the bad one.
TEST_F(WeekScheduleTest, ABoundThatIsNotARealDateIsRefused) {
    for (const char* bad : {"2025-02-30", "05/01/2025", "2025-5-1", "2025-05-01T00:00", "", "2025-13-01"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(fail("list_week_schedule", args({{"weekStart", bad}, {"weekEnd", "2025-05-07"}})),
                  "expected YYYY-MM-DD");
        EXPECT_EQ(fail("list_week_schedule", args({{"weekStart", "2025-05-01"}, {"weekEnd", bad}})),
                  "expected YYYY-MM-DD");
    }
    // A key left out is reported differently from an empty string, with the argument and the
    // command named.
    EXPECT_EQ(
        fail("list_week_schedule", R"({"weekStart":"2025-05-01"})"),
        "invalid args `weekEnd` for command `list_week_schedule`: command list_week_schedule missing required key "
        "weekEnd");
}

// The row "broken" has no other date, and "fine" could be listed by itself. One unreadable column
// still turns the whole answer into an error, so a job is not dropped silently.
TEST_F(WeekScheduleTest, AStoredDateOfTheWrongTypeFailsTheWholeList) {
    plant("fine", {{"planting_date", "2025-05-06"}});
    plant("broken", {});
    exec_sql("UPDATE plantings SET transplant_date = X'00' WHERE notes = 'broken'");
    EXPECT_EQ(fail("list_week_schedule", R"({"weekStart":"2025-05-01","weekEnd":"2025-05-07"})"),
              "database error: Invalid column type Blob at index: 7, name: transplant_date");
}

}  // namespace
}  // namespace fennmoor::testing
