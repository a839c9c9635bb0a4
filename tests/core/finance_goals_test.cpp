/*
 * Exercises the commands that store, list and delete financial goals. The tests build a payload,
 * send it through the upsert command and check the answer, the listing and at times the table
 * itself. Goals come back with a progress percentage worked out from the target and the progress
 * amount. One upsert command does both jobs: a payload given the id of a stored goal updates it,
 * and one without adds a goal.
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

class GoalTest : public GardenTest {
protected:
    // The target date is a Json value and not a string, so that a goal can be undated by passing
    // null.
    static Json goal(const std::string& name, double target, double progress, const Json& target_date = nullptr,
                     const std::string& kind = "savings") {
        return financial_goal_payload({{"name", name},
                                       {"kind", kind},
                                       {"target_amount", target},
                                       {"target_date", target_date},
                                       {"progress_amount", progress}});
    }
    Json add(const Json& payload) { return ok("upsert_financial_goal", args({{"payload", payload}})); }
};

TEST_F(GoalTest, InsertReturnsTheGoalWithKindAfterCategoryAndItsProgress) {
    fix_now(sys_days{2025y / 1 / 2}, 3h);
    auto stored = ok("upsert_financial_goal", payload_args(financial_goal_payload({{"name", "Roof fund"},
                                                                                   {"category", "maintenance"},
                                                                                   {"kind", "savings"},
                                                                                   {"target_amount", 1000},
                                                                                   {"progress_amount", 250},
                                                                                   {"notes", "n"}})));
    // Comparing the dumped text checks the order of the keys and the form of the numbers too: 1000
    // is sent as an integer and answered as 1000.0. The percentage is 250 / 1000 * 100 = 25.0.
    EXPECT_EQ(ipc::dump_json(stored),
              R"({"id":1,"name":"Roof fund","category":"maintenance","kind":"savings","target_amount":1000.0,)"
              R"("target_date":null,"progress_amount":250.0,"notes":"n","created_at":"2025-01-02T03:00:00.000Z",)"
              R"("updated_at":"2025-01-02T03:00:00.000Z","progress_percent":25.0})");
    EXPECT_EQ(ok("list_financial_goals"), Json::array({stored}));
    // A missing date must be a real SQL NULL, not the text "null" or an empty string.
    EXPECT_EQ(query_text("SELECT target_date IS NULL FROM financial_goals"), "1");
}

TEST_F(GoalTest, ProgressIsTheShareOfAPositiveTargetHeldBetweenZeroAndAHundred) {
    struct Case {
        double target;
        double progress;
        double percent;
    };
    // 3300 of 3000 would be 110 and is held at 100; -20 of 1000 would be -2 and is held at 0. A
    // target of zero or below gives 0 whatever the progress, so nothing is divided by zero. 1 of 8
    // gives 12.5, so the share is not rounded to a whole number.
    const Case cases[] = {
        {1000, 250, 25}, {1000, 1500, 100}, {1000, 0, 0},      {0, 500, 0},  {-100, 50, 0},
        {1000, -20, 0},  {3000, 2700, 90},  {3000, 3300, 100}, {8, 1, 12.5}, {1000, 1000, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + " / " + std::to_string(c.progress));
        // Leaves the new goal as the only row, so that element 0 of the list below is the one just
        // added.
        exec_sql("DELETE FROM financial_goals");
        const auto stored = add(goal("g", c.target, c.progress, nullptr, "spend-cap"));
        EXPECT_EQ(stored["progress_percent"], c.percent);
        // Only the percentage is limited; the amount is kept as sent, so 1500 of 1000 stays 1500.
        EXPECT_EQ(stored["progress_amount"], c.progress);
        EXPECT_EQ(ok("list_financial_goals")[0]["progress_percent"], c.percent);
    }
}

TEST_F(GoalTest, DatedGoalsComeFirstByDateThenTheUndated) {
    // The goals are added in an order that differs from the expected one, so insertion order
    // cannot pass. SQLite sorts NULL first in ascending order, so putting undated goals last takes
    // more than a plain sort by date.
    add(goal("june", 1, 0, "2026-06-01"));
    add(goal("none", 1, 0));
    add(goal("december", 1, 0, "2025-12-31"));
    std::vector<std::string> names;
    for (const auto& g : ok("list_financial_goals")) names.push_back(g["name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"december", "june", "none"}));
}

TEST_F(GoalTest, AnyKindIsStoredAndUpdatesKeepCreatedAt) {
    fix_now(sys_days{2025y / 1 / 2});
    Json payload = goal("", 1, 0, nullptr, "monthly");
    const auto stored = add(payload);
    EXPECT_EQ(stored["kind"], "monthly");
    EXPECT_EQ(stored["name"], "");
    // Moving the clock on by a day separates the two timestamps: the update must keep the first
    // and renew the second.
    fix_now(sys_days{2025y / 1 / 3});
    payload["id"] = stored["id"];
    payload["target_date"] = "someday";
    const auto updated = add(payload);
    EXPECT_EQ(updated["target_date"], "someday");
    EXPECT_EQ(updated["created_at"], "2025-01-02T00:00:00.000Z");
    EXPECT_EQ(updated["updated_at"], "2025-01-03T00:00:00.000Z");

    // An id that names no row makes the upsert fail and adds no goal, while deleting that same id
    // succeeds and answers null.
    payload["id"] = 42;
    EXPECT_EQ(fail("upsert_financial_goal", args({{"payload", payload}})), "database error: Query returned no rows");
    EXPECT_EQ(count_rows("financial_goals"), 1);
    EXPECT_EQ(ok("delete_financial_goal", R"({"id":42})"), nullptr);
    EXPECT_EQ(ok("delete_financial_goal", args({{"id", stored["id"]}})), nullptr);
    EXPECT_EQ(count_rows("financial_goals"), 0);
}

TEST_F(GoalTest, ATargetDateThatIsNotARealDayIsStoredAsSentOnInsertAndUpdate) {
    const auto stored = add(goal("roof", 1000, 0, "2026-06-01"));
    for (const std::string text : {"2025-10-7", "someday", "", "2025-02-30", "2025-10-07T00:00"}) {
        SCOPED_TRACE(text);
        const auto inserted = add(goal("new", 1, 0, text));
        EXPECT_EQ(inserted["target_date"], text);
        Json update = goal("renamed", 1, 0, text);
        update["id"] = stored["id"];
        EXPECT_EQ(add(update)["target_date"], text);
        EXPECT_EQ(query_text("SELECT target_date FROM financial_goals WHERE id = " + inserted["id"].dump()), text);
        // Removes the inserted goal, so each pass starts again with just the "roof" goal, which
        // the update rewrites every time.
        exec_sql("DELETE FROM financial_goals WHERE id = " + inserted["id"].dump());
    }
}

}  // namespace
}  // namespace fennmoor::testing
