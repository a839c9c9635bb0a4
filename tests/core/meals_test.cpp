/*
 * Exercises the meal commands end to end: planning a meal in a date and type slot, attaching
 * pantry or freezer ingredients, and marking it cooked, which deducts stock. Tests call commands
 * through ok() and fail(), which give the reply or the error text, and then read state back
 * through the list commands, stock() or plain SQL. fix_now() sets the clock, so timestamps can be
 * compared exactly; moving it between steps shows which step wrote a stamp. Tests that loop over
 * cases clear the tables at the start of each pass, because all passes share one database.
 */
#include "support/household_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;
using namespace std::chrono;
using namespace std::chrono_literals;

using MealTest = HouseholdTest;

// Sunday to Saturday. Meals dated outside this range do not appear in any listing made with it.
constexpr const char* kWeek = R"({"weekStart":"2025-06-15","weekEnd":"2025-06-21"})";

std::int64_t id_of(const Json& record) { return record["id"].get<std::int64_t>(); }

TEST_F(MealTest, RegistersEveryHouseholdCommand) {
    // EXPECT rather than ASSERT lets one run report every missing name. Extra commands in the
    // table go unnoticed.
    for (const char* name :
         {"list_pantry_items", "upsert_pantry_item", "delete_pantry_item", "list_freezer_items", "get_freezer_summary",
          "upsert_freezer_item", "delete_freezer_item", "set_freezer_capacity", "list_meals_for_week", "upsert_meal",
          "delete_meal", "set_meal_consumed", "list_meal_ingredients", "add_meal_ingredient",
          "delete_meal_ingredient"}) {
        EXPECT_TRUE(table_.contains(name)) << name;
    }
}

TEST_F(MealTest, InsertReturnsAPlannedMealWithItsIngredientCount) {
    // The odd millisecond shows that stamps keep that precision: 18h + 1ms must come back as
    // 18:00:00.001Z.
    fix_now(sys_days{2025y / 6 / 15}, 18h + 1ms);
    auto meal = ok("upsert_meal", payload_args(positional(meal_payload({{"date", "2025-06-15"},
                                                                        {"meal_type", "dinner"},
                                                                        {"description", "Pot roast"},
                                                                        {"notes", "low and slow"}}))));
    // Comparing the serialized text also pins the order of the keys, and that an uncooked meal
    // carries consumed_at as an explicit null instead of leaving it out.
    EXPECT_EQ(ipc::dump_json(meal),
              R"({"id":1,"date":"2025-06-15","meal_type":"dinner","description":"Pot roast","notes":"low and slow",)"
              R"("consumed":false,"consumed_at":null,"created_at":"2025-06-15T18:00:00.001Z",)"
              R"("updated_at":"2025-06-15T18:00:00.001Z","ingredient_count":0})");
    const auto item = id_of(add_pantry("Carrots", 3));
    // The same pantry item is added twice on purpose: the count is of ingredient rows, not of
    // distinct items, so it becomes 2.
    add_ingredient(id_of(meal), "pantry", item, 1);
    add_ingredient(id_of(meal), "pantry", item, 1);
    meal["ingredient_count"] = 2;
    EXPECT_EQ(ok("list_meals_for_week", kWeek), Json::array({meal}));
}

TEST_F(MealTest, TheWeekIncludesBothEndDatesAndOrdersTheTypesOfADayAsText) {
    // Inserted out of order, with one meal a day before the week and one a day after it, so
    // neither insertion order nor a loose bound can give the expected five of seven.
    for (const auto& [date, type] : std::vector<std::pair<const char*, const char*>>{{"2025-06-21", "breakfast"},
                                                                                     {"2025-06-15", "lunch"},
                                                                                     {"2025-06-14", "dinner"},
                                                                                     {"2025-06-15", "dinner"},
                                                                                     {"2025-06-22", "breakfast"},
                                                                                     {"2025-06-15", "breakfast"},
                                                                                     {"2025-06-18", "snack"}}) {
        add_meal(date, type);
    }
    std::vector<std::string> listed;
    for (const auto& meal : ok("list_meals_for_week", kWeek)) {
        listed.push_back(meal["date"].get<std::string>() + " " + meal["meal_type"].get<std::string>());
    }
    // On June 15 dinner comes before lunch because the types sort alphabetically, not by time of
    // day.
    EXPECT_EQ(listed, (std::vector<std::string>{"2025-06-15 breakfast", "2025-06-15 dinner", "2025-06-15 lunch",
                                                "2025-06-18 snack", "2025-06-21 breakfast"}));
}

TEST_F(MealTest, UpsertOntoATakenSlot) {
    struct Case {
        const char* name;
        bool with_id;  // the second meal is moved onto the first one's slot by id
        Json expect;   // the reply's texts, or the error
    };
    // Both cases send the same texts for the slot of June 16, dinner; they differ in whether the
    // payload's id is null or names the other meal.
    const Case cases[] = {
        {"an insert overwrites the slot's texts and keeps the rest",
         false,
         {{"description", "Stew"}, {"notes", "second"}}},
        {"a move by id fails on the slot's uniqueness", true,
         "database error: UNIQUE constraint failed: meals.date, meals.meal_type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec_sql("DELETE FROM meals; DELETE FROM pantry_items;");
        fix_now(sys_days{2025y / 6 / 15}, 9h);
        const auto first = add_meal("2025-06-16", "dinner", "Roast");
        const auto other = add_meal("2025-06-17", "dinner", "Soup");
        // An ingredient and the cooked mark give the first meal state that an overwrite could
        // lose: a count of 1, consumed true and a consumed_at of 09:00.
        add_ingredient(id_of(first), "pantry", id_of(add_pantry("Onions", 4)), 1);
        ok("set_meal_consumed", args({{"id", id_of(first)}, {"consumed", true}}));
        const auto before = ok("list_meals_for_week", kWeek);
        // An hour later, so a stamp rewritten by the second upsert can be told from those of the
        // setup.
        fix_now(sys_days{2025y / 6 / 15}, 10h);
        const Json payload = meal_payload({{"id", c.with_id ? Json(id_of(other)) : Json(nullptr)},
                                           {"date", "2025-06-16"},
                                           {"meal_type", "dinner"},
                                           {"description", "Stew"},
                                           {"notes", "second"}});
        // A string marks the failing case. The whole week must then read as before, so neither the
        // moved meal nor the slot's holder has changed.
        if (c.expect.is_string()) {
            EXPECT_EQ(fail("upsert_meal", args({{"payload", payload}})), c.expect.get<std::string>());
            EXPECT_EQ(ok("list_meals_for_week", kWeek), before);
            continue;
        }
        auto meal = ok("upsert_meal", args({{"payload", payload}}));
        // Starts from the stored meal and changes three fields, so the comparison also proves that
        // id, created_at, the cooked state and the ingredient count survive. before[0] is the June
        // 16 meal because the listing sorts by date.
        Json expected = before[0];
        expected["description"] = "Stew";
        expected["notes"] = "second";
        expected["updated_at"] = "2025-06-15T10:00:00.000Z";
        EXPECT_EQ(meal, expected);
        EXPECT_EQ(ok("list_meals_for_week", kWeek), Json::array({expected, before[1]}));
    }
}

TEST_F(MealTest, UpdateByIdMovesTheMealKeepsItsStateAndAnUnknownIdFails) {
    fix_now(sys_days{2025y / 6 / 15}, 9h);
    auto meal = add_meal("2025-06-16", "lunch", "Sandwiches");
    ok("set_meal_consumed", args({{"id", id_of(meal)}, {"consumed", true}}));
    // Creation and cooking happened at 09:00 and the move happens at 11:00: updated_at must
    // advance while consumed_at and created_at stay at 09:00.
    fix_now(sys_days{2025y / 6 / 15}, 11h);
    auto moved =
        ok("upsert_meal",
           payload_args(positional(meal_payload(
               {{"id", id_of(meal)}, {"date", "2025-06-18"}, {"meal_type", "dinner"}, {"description", "Tacos"}}))));
    EXPECT_EQ(moved["date"], "2025-06-18");
    EXPECT_EQ(moved["meal_type"], "dinner");
    EXPECT_EQ(moved["consumed"], true);
    EXPECT_EQ(moved["consumed_at"], "2025-06-15T09:00:00.000Z");
    EXPECT_EQ(moved["created_at"], meal["created_at"]);
    EXPECT_EQ(moved["updated_at"], "2025-06-15T11:00:00.000Z");
    // An id that matches no meal is an error, not a request to insert. The slot is free, so a
    // fallback to insertion would succeed and show up as a second row in the count below.
    const auto unknown =
        meal_payload({{"id", 99}, {"date", "2025-06-19"}, {"meal_type", "dinner"}, {"description", "x"}});
    EXPECT_EQ(fail("upsert_meal", payload_args(positional(unknown))), "database error: Query returned no rows");
    EXPECT_EQ(count_rows("meals"), 1);
}

TEST_F(MealTest, CookingDeductsEachIngredientClampedAtZeroAndOnePackagePerFreezerIngredient) {
    struct Case {
        const char* source_type;
        double on_hand;
        std::int64_t packages;  // freezer only
        // May be zero or negative. A negative amount adds to the stock: 2 on hand less -1.5 leaves
        // 3.5.
        double amount;
        double left;
        // A package goes only for an amount above zero, whatever its size: 1.5 takes 3 packages to
        // 2, while 0 and -1 leave the count alone. It stops at zero like the weight, so 5 from a
        // single package of 4 lbs leaves 0 and 0.
        std::int64_t packages_left;
    };
    const Case cases[] = {
        {"pantry", 5, 0, 2, 3, 0},      {"pantry", 1, 0, 2, 0, 0},   {"pantry", 2, 0, -1.5, 3.5, 0},
        {"freezer", 4, 3, 1.5, 2.5, 2}, {"freezer", 4, 3, 0, 4, 3},  {"freezer", 4, 1, 5, 0, 0},
        {"freezer", 4, 0, 1, 3, 0},     {"freezer", 4, 2, -1, 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source_type) + " " + std::to_string(c.amount) + " of " + std::to_string(c.on_hand));
        exec_sql("DELETE FROM meals; DELETE FROM pantry_items; DELETE FROM freezer_items;");
        const bool pantry = std::string_view(c.source_type) == "pantry";
        const auto item = pantry ? add_pantry("Beans", c.on_hand) : add_freezer("Roast", c.on_hand, c.packages);
        const auto meal = id_of(add_meal("2025-06-15", "dinner"));
        add_ingredient(meal, c.source_type, id_of(item), c.amount);
        ok("set_meal_consumed", args({{"id", meal}, {"consumed", true}}));
        const auto after = ok(pantry ? "list_pantry_items" : "list_freezer_items")[0];
        // Exact comparison holds because the amounts are whole numbers or halves, which a double
        // represents without rounding.
        EXPECT_EQ(after[pantry ? "quantity" : "weight_lbs"].get<double>(), c.left);
        if (!pantry) {
            EXPECT_EQ(after["package_count"], c.packages_left);
        }
    }
}

TEST_F(MealTest, StockMovesOnlyOnTheStepFromPlannedToCooked) {
    fix_now(sys_days{2025y / 6 / 15}, 8h);
    const auto beans = id_of(add_pantry("Beans", 10));
    const auto roast = id_of(add_freezer("Roast", 10, 5));
    const auto meal = id_of(add_meal("2025-06-15", "dinner"));
    add_ingredient(meal, "pantry", beans, 2);
    add_ingredient(meal, "freezer", roast, 1.5);
    // A second row for the same beans: each row is deducted, so one cooking takes 2 + 1 = 3.
    add_ingredient(meal, "pantry", beans, 1);

    struct Step {
        bool consumed;
        int hour;
        double beans_left;
        double roast_left;
        std::int64_t packages_left;
        Json consumed_at;
        const char* updated_at;
    };
    // The first cooking takes beans from 10 to 7, the roast from 10 to 8.5 and its packages from 5
    // to 4. The one at 13h starts from those figures and reaches 4, 7 and 3. Repeating the state a
    // meal already has leaves its stamps alone, so the 11h step still shows 10:00.
    const Step steps[] = {
        {false, 9, 10, 10, 5, nullptr, "2025-06-15T08:00:00.000Z"},  // already planned: nothing changes
        {true, 10, 7, 8.5, 4, "2025-06-15T10:00:00.000Z", "2025-06-15T10:00:00.000Z"},
        {true, 11, 7, 8.5, 4, "2025-06-15T10:00:00.000Z", "2025-06-15T10:00:00.000Z"},  // already cooked
        {false, 12, 7, 8.5, 4, nullptr, "2025-06-15T12:00:00.000Z"},                    // no stock comes back
        {true, 13, 4, 7, 3, "2025-06-15T13:00:00.000Z", "2025-06-15T13:00:00.000Z"},    // deducted again
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.hour) + "h: " + (s.consumed ? "cooked" : "planned"));
        fix_now(sys_days{2025y / 6 / 15}, hours{s.hour});
        const auto stock_before = stock();
        auto reply = ok("set_meal_consumed", args({{"id", meal}, {"consumed", s.consumed}}));
        EXPECT_EQ(reply["consumed"], s.consumed);
        EXPECT_EQ(reply["consumed_at"], s.consumed_at);
        EXPECT_EQ(reply["updated_at"], s.updated_at);
        EXPECT_EQ(reply["ingredient_count"], 3);
        // The reply must equal what is stored, not merely echo the request.
        EXPECT_EQ(ok("list_meals_for_week", kWeek), Json::array({reply}));
        const auto now = stock();
        EXPECT_EQ(now["pantry"][0]["quantity"].get<double>(), s.beans_left);
        EXPECT_EQ(now["freezer"][0]["weight_lbs"].get<double>(), s.roast_left);
        EXPECT_EQ(now["freezer"][0]["package_count"], s.packages_left);
        // Stock stamps are checked only on the steps that moved stock, 10h and 13h, where both
        // items must carry the hour of the cooking.
        if (now != stock_before) {
            const auto stamp =
                "2025-06-15T" + std::string(s.hour < 10 ? "0" : "") + std::to_string(s.hour) + ":00:00.000Z";
            EXPECT_EQ(now["pantry"][0]["updated_at"], stamp);
            EXPECT_EQ(now["freezer"][0]["updated_at"], stamp);
        }
    }
}

TEST_F(MealTest, AnUnknownSourceTypeUndoesTheWholeCooking) {
    fix_now(sys_days{2025y / 6 / 15}, 8h);
    const auto beans = id_of(add_pantry("Beans", 10));
    const auto roast = id_of(add_freezer("Roast", 10, 5));
    const auto meal = id_of(add_meal("2025-06-15", "dinner"));
    add_ingredient(meal, "pantry", beans, 2);
    add_ingredient(meal, "freezer", roast, 1.5);
    // As another tool might have written it: the commands refuse the type on the way in.
    exec_sql("INSERT INTO meal_ingredients (meal_id, source_type, source_id, quantity) VALUES (" +
             std::to_string(meal) + ", 'Pantry', " + std::to_string(beans) + ", 1)");
    // The bad row now sits third of four, with valid ingredients on both sides. Deductions made
    // before it is reached have to be rolled back, and the capital P shows that the type is
    // compared exactly.
    add_ingredient(meal, "pantry", beans, 3);
    const auto stock_before = stock();
    const auto meals_before = ok("list_meals_for_week", kWeek);

    fix_now(sys_days{2025y / 6 / 15}, 9h);
    EXPECT_EQ(fail("set_meal_consumed", args({{"id", meal}, {"consumed", true}})),
              "unknown ingredient source_type: Pantry");
    // Comparing full snapshots catches a lost rollback in the stamps as well as in the amounts,
    // since the clock has moved on by an hour. The meal must likewise still be planned.
    EXPECT_EQ(stock(), stock_before);
    EXPECT_EQ(ok("list_meals_for_week", kWeek), meals_before);
    // The connection is left with no transaction open: the next write commits on its own.
    ok("set_freezer_capacity", R"({"capacityLbs":10})");
    EXPECT_EQ(query_text("SELECT value FROM app_meta WHERE key = 'freezer_capacity_lbs'"), "10");

    // Listing tolerates the type that cooking rejects: the row appears with "Pantry" as its label
    // and an empty unit, although its source id is that of the beans.
    const auto listed = ok("list_meal_ingredients", args({{"mealId", meal}}));
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[2]["source_label"], "Pantry");
    EXPECT_EQ(listed[2]["unit"], "");
}

TEST_F(MealTest, AnIngredientWhoseSourceWasDeletedListsAsDeletedAndCooksWithoutStock) {
    struct Case {
        const char* source_type;
        // The unit listed once the source is gone. A pantry unit such as jars is lost with its
        // item, while a freezer ingredient still reads lbs.
        const char* unit;
    };
    for (const auto& c : {Case{"pantry", ""}, Case{"freezer", "lbs"}}) {
        SCOPED_TRACE(c.source_type);
        exec_sql("DELETE FROM meals; DELETE FROM pantry_items; DELETE FROM freezer_items;");
        const bool pantry = std::string_view(c.source_type) == "pantry";
        const auto gone = id_of(pantry ? add_pantry("Beans", 4) : add_freezer("Roast", 4, 2));
        // A second ingredient whose source remains shows that the missing one is skipped without
        // stopping the rest of the cooking.
        const auto kept = id_of(pantry ? add_pantry("Rice", 4) : add_freezer("Chops", 4, 2));
        const auto meal = id_of(add_meal("2025-06-15", "dinner"));
        const auto ingredient = add_ingredient(meal, c.source_type, gone, 1);
        add_ingredient(meal, c.source_type, kept, 1);
        EXPECT_EQ(ingredient["source_label"], pantry ? "Beans" : "Roast");
        EXPECT_EQ(ingredient["unit"], pantry ? "jars" : "lbs");

        ok(pantry ? "delete_pantry_item" : "delete_freezer_item", args({{"id", gone}}));
        const auto listed = ok("list_meal_ingredients", args({{"mealId", meal}}));
        ASSERT_EQ(listed.size(), 2u);
        // Only the label and unit may change. The ingredient row outlives its source and keeps its
        // quantity, source id and place in the list.
        Json expected = ingredient;
        expected["source_label"] = "deleted";
        expected["unit"] = c.unit;
        EXPECT_EQ(listed[0], expected);

        EXPECT_EQ(ok("set_meal_consumed", args({{"id", meal}, {"consumed", true}}))["consumed"], true);
        const auto left = stock()[pantry ? "pantry" : "freezer"];
        ASSERT_EQ(left.size(), 1u);
        // 4 on hand less 1 leaves 3 for the item that still exists, and the deleted one is not
        // created again.
        EXPECT_EQ(left[0][pantry ? "quantity" : "weight_lbs"].get<double>(), 3);
    }
}

TEST_F(MealTest, AddingAnIngredientChecksItsSourceTypeAndItsMeal) {
    fix_now(sys_days{2025y / 6 / 15}, 7h + 30min);
    const auto meal = id_of(add_meal("2025-06-15", "dinner"));
    const auto roast = id_of(add_freezer("Roast", 4, 2));
    auto added = ok("add_meal_ingredient", payload_args(positional(meal_ingredient_payload({{"meal_id", meal},
                                                                                            {"source_type", "freezer"},
                                                                                            {"source_id", roast},
                                                                                            {"quantity", 2},
                                                                                            {"notes", "thawed"}}))));
    // The text is cut just before created_at, so the fields up to notes are compared as
    // serialized. The quantity is sent as the integer 2 and comes back as 2.0.
    EXPECT_EQ(ipc::dump_json(added).substr(0, ipc::dump_json(added).find(R"(,"created_at")")),
              R"({"id":1,"meal_id":1,"source_type":"freezer","source_id":1,"source_label":"Roast","quantity":2.0,)"
              R"("unit":"lbs","notes":"thawed")");
    EXPECT_EQ(ok("list_meal_ingredients", args({{"mealId", meal}})), Json::array({added}));

    // The type must match exactly: a capital letter, a trailing space and an empty string are
    // refused just like an unknown word.
    for (const char* type : {"Freezer", "pantry ", "", "garden"}) {
        SCOPED_TRACE(type);
        const auto ingredient =
            meal_ingredient_payload({{"meal_id", meal}, {"source_type", type}, {"source_id", roast}});
        EXPECT_EQ(fail("add_meal_ingredient", payload_args(positional(ingredient))),
                  "source_type must be pantry or freezer");
    }
    // Nothing but the meal id is wrong here, so the request passes the type check and is stopped
    // by the database's foreign key.
    const auto no_meal =
        meal_ingredient_payload({{"meal_id", meal + 1}, {"source_type", "freezer"}, {"source_id", roast}});
    EXPECT_EQ(fail("add_meal_ingredient", payload_args(positional(no_meal))),
              "database error: FOREIGN KEY constraint failed");
    EXPECT_EQ(count_rows("meal_ingredients"), 1);
    // Listing for a meal that does not exist gives an empty array, not an error.
    EXPECT_EQ(ok("list_meal_ingredients", args({{"mealId", meal + 1}})), Json::array());
}

TEST_F(MealTest, DeletesTakeIngredientsWithTheMealAndNeverTouchStock) {
    const auto beans = id_of(add_pantry("Beans", 10));
    const auto meal = id_of(add_meal("2025-06-15", "dinner"));
    const auto first = id_of(add_ingredient(meal, "pantry", beans, 2));
    add_ingredient(meal, "pantry", beans, 3);
    ok("set_meal_consumed", args({{"id", meal}, {"consumed", true}}));
    // Taken after cooking, when the beans stand at 10 - 2 - 3 = 5. A delete that gave stock back
    // would change this snapshot.
    const auto stock_before = stock();

    EXPECT_EQ(ok("delete_meal_ingredient", args({{"id", first}})), nullptr);
    // Deleting an id that is already gone succeeds with the same null reply, for ingredients and
    // for meals, so a repeated request does no harm.
    EXPECT_EQ(ok("delete_meal_ingredient", args({{"id", first}})), nullptr);
    EXPECT_EQ(ok("list_meal_ingredients", args({{"mealId", meal}})).size(), 1u);
    EXPECT_EQ(ok("delete_meal", args({{"id", meal}})), nullptr);
    EXPECT_EQ(ok("delete_meal", args({{"id", meal}})), nullptr);
    // One ingredient was still attached when the meal was deleted, so a count of zero shows that
    // it went with the meal.
    EXPECT_EQ(count_rows("meal_ingredients"), 0);
    EXPECT_EQ(stock(), stock_before);
}

TEST_F(MealTest, MarkingAMealThatDoesNotExistFailsWithTheNoRowError) {
    // Both directions are tried because false asks for the state of an uncooked meal: it must
    // still fail on a missing row instead of passing as nothing to change.
    for (bool consumed : {true, false}) {
        EXPECT_EQ(fail("set_meal_consumed", args({{"id", 7}, {"consumed", consumed}})),
                  "database error: Query returned no rows");
    }
}

}  // namespace
}  // namespace fennmoor::testing
