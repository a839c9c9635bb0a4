/*
 * Checks the pantry commands from the outside: each test writes through the same commands the
 * program offers, or the fixture's helpers, and compares the replies with later listings and
 * direct queries. The clock is fixed before a write wherever timestamps or ages are checked,
 * because both are derived from it. Together the tests pin the form of a stored item, the order of
 * the list, the way age is counted, and what happens to ids and ingredients once an item is
 * deleted.
 */
#include "support/household_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;
using namespace std::chrono;
using namespace std::chrono_literals;

using PantryTest = HouseholdTest;

// Keeps the order of the list, so a comparison with a plain vector checks the sorting. An item
// without a text name makes get throw and fails the test.
std::vector<std::string> names_of(const Json& list) {
    std::vector<std::string> out;
    for (const auto& item : list) out.push_back(item["name"].get<std::string>());
    return out;
}

TEST_F(PantryTest, InsertStoresEveryFieldAsSentAndListsItWithItsAge) {
    // The milliseconds are there to show up in both timestamps. The day gives the age: from June 1
    // to June 15 is 14 days.
    fix_now(sys_days{2025y / 6 / 15}, 10h + 20min + 30s + 456ms);
    auto stored =
        ok("upsert_pantry_item", payload_args(positional(pantry_item_payload({{"name", "  Peaches  "},
                                                                              {"category", "preserve"},
                                                                              {"quantity", 6},
                                                                              {"unit", "jars"},
                                                                              {"location", ""},
                                                                              {"date_added", "2025-06-01"},
                                                                              {"is_home_canned", true},
                                                                              {"canning_date", "2025-05-30"},
                                                                              {"canning_batch", "B-7"},
                                                                              {"headspace_inches", 0.5},
                                                                              {"processing_method", "water-bath"},
                                                                              {"notes", "light syrup"}}))));
    // Compared as text, so the order of the fields counts as well as their values. The integer 6
    // returns as 6.0, the spaces around the name stay, and an empty location stays an empty text
    // while the expiration that was not sent is null.
    EXPECT_EQ(ipc::dump_json(stored),
              R"({"id":1,"name":"  Peaches  ","category":"preserve","quantity":6.0,"unit":"jars","location":"",)"
              R"("date_added":"2025-06-01","expiration":null,"is_home_canned":true,"canning_date":"2025-05-30",)"
              R"("canning_batch":"B-7","headspace_inches":0.5,"processing_method":"water-bath",)"
              R"("notes":"light syrup","created_at":"2025-06-15T10:20:30.456Z",)"
              R"("updated_at":"2025-06-15T10:20:30.456Z","age_days":14})");
    EXPECT_EQ(ok("list_pantry_items"), Json::array({stored}));
    EXPECT_EQ(query_text("SELECT is_home_canned FROM pantry_items"), "1");
}

TEST_F(PantryTest, UpdateRewritesTheFieldsKeepsCreatedAtAndAnUnknownIdChangesNothing) {
    fix_now(sys_days{2025y / 6 / 15});
    const auto id = add_pantry("Beans", 4)["id"].get<std::int64_t>();
    // Moves the clock on, so that a kept created_at and a renewed updated_at can be told apart.
    fix_now(sys_days{2025y / 6 / 16}, 8h);
    // Carries the id of the stored item, which makes this an update. The negative quantity is
    // accepted as sent.
    auto updated = ok("upsert_pantry_item", payload_args(positional(pantry_item_payload({{"id", id},
                                                                                         {"name", "Black beans"},
                                                                                         {"category", "dry"},
                                                                                         {"quantity", -1.5},
                                                                                         {"unit", "bags"},
                                                                                         {"location", "shelf"},
                                                                                         {"expiration", "2026-01-01"},
                                                                                         {"notes", "x"}}))));
    EXPECT_EQ(updated["name"], "Black beans");
    EXPECT_EQ(updated["quantity"], -1.5);
    EXPECT_EQ(updated["expiration"], "2026-01-01");
    EXPECT_EQ(updated["created_at"], "2025-06-15T00:00:00.000Z");
    EXPECT_EQ(updated["updated_at"], "2025-06-16T08:00:00.000Z");

    // Saved before the delete, so that a payload with the id of a vanished item can be sent below.
    const auto before = ok("list_pantry_items");
    ok("delete_pantry_item", args({{"id", id}}));
    auto again = add_pantry("Rice", 1);
    // SQLite by default gives a new row the highest id in the table plus one, which would hand out
    // this id again once its row is gone.
    EXPECT_GT(again["id"].get<std::int64_t>(), id) << "a deleted item's id is never reused";
    Json payload = before[0];
    // Timestamps and age come from the program, so they are taken out to turn the listed item back
    // into a payload.
    payload.erase("created_at"), payload.erase("updated_at"), payload.erase("age_days");
    // An id that is not found is an error; the item is not inserted anew under it.
    EXPECT_EQ(fail("upsert_pantry_item", args({{"payload", payload}})), "database error: Query returned no rows");
    EXPECT_EQ(ok("list_pantry_items"), Json::array({again}));
}

TEST_F(PantryTest, AgeInDaysCountsFromTheDateAddedToTheUtcDay) {
    struct Case {
        Json date_added;
        Json age;
    };
    // Ages relative to June 15, 2025. A date in the future gives a negative age, and a year back
    // gives 365 because February 29, 2024 lies before the span. A day that does not exist, a month
    // without its zero, a time after the date, an empty text and null all give no age instead of
    // an error.
    const Case cases[] = {
        {"2025-06-15", 0},
        {"2025-06-14", 1},
        {"2025-06-16", -1},
        {"2024-06-15", 365},
        {"2025-02-30", nullptr},
        {"2025-6-1", nullptr},
        {"2025-06-15T00:00", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ipc::dump_json(c.date_added));
        // Leaves one item in the table, so element 0 of the list is the one just written.
        exec_sql("DELETE FROM pantry_items");
        // The last second of the day: whole calendar days are counted, so an item added that same
        // day still has age 0.
        fix_now(sys_days{2025y / 6 / 15}, 23h + 59min + 59s);
        auto written = add_pantry("Jam", 1, {{"date_added", c.date_added}});
        EXPECT_EQ(written["age_days"], c.age);
        // The reply to a write and the listing must agree on the age.
        EXPECT_EQ(ok("list_pantry_items")[0]["age_days"], c.age);
    }
}

TEST_F(PantryTest, ListPutsDatedItemsFirstOldestFirstThenTheUndatedEachByNameInByteOrder) {
    // Added in an order that differs from the expected one, so neither the order of insertion nor
    // that of the ids could pass.
    add_pantry("oats", 1);
    add_pantry("salt", 1, {{"date_added", "2025-03-01"}});
    add_pantry("Flour", 1);
    add_pantry("honey", 1, {{"date_added", "2024-09-10"}});
    add_pantry("Apples", 1, {{"date_added", "2025-03-01"}});
    add_pantry("apples", 1, {{"date_added", "2025-03-01"}});
    // The three items of March 1 are sorted by name. Capital letters come before small ones in
    // byte order, so Apples precedes apples, and Flour precedes oats among the undated.
    EXPECT_EQ(names_of(ok("list_pantry_items")),
              (std::vector<std::string>{"honey", "Apples", "apples", "salt", "Flour", "oats"}));
}

TEST_F(PantryTest, DeleteRemovesTheItemAnswersNullForAnUnknownIdAndLeavesIngredientsDrawnFromIt) {
    const auto item = add_pantry("Beans", 4)["id"].get<std::int64_t>();
    const auto meal = add_meal("2025-06-15", "dinner")["id"].get<std::int64_t>();
    add_ingredient(meal, "pantry", item, 1);
    EXPECT_EQ(ok("delete_pantry_item", args({{"id", item}})), nullptr);
    // An unknown id gets the same null as a real delete, so a repeated delete is no error.
    EXPECT_EQ(ok("delete_pantry_item", args({{"id", 999}})), nullptr);
    EXPECT_EQ(ok("list_pantry_items"), Json::array());
    // The ingredient row outlives its pantry item, so the meal still lists what went into it.
    EXPECT_EQ(count_rows("meal_ingredients"), 1);
}

}  // namespace
}  // namespace fennmoor::testing
