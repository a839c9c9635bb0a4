/*
 * Drives the planning commands for annual goals and seasonal tasks by name with JSON arguments,
 * then checks the JSON that comes back and the rows left in the database. Helpers in the fixture
 * build the arguments and unwrap the replies, so a test reads as adds, seeds and completions
 * followed by a listing. Tests that compare timestamps pin the clock with fix_now before the
 * command whose time they check. Rollover tests first put tasks in the year before the seeded one,
 * because a seed copies from there. Several tests of refused commands compare a dump of the task
 * table taken before and after.
 */
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "support/garden_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;
using namespace std::chrono;
using namespace std::chrono_literals;

// Serves as a progress value far below zero and as a year with no predecessor, where computing
// year - 1 would overflow a signed 64-bit integer.
constexpr auto kMinYear = std::numeric_limits<std::int64_t>::min();

// A null turns into the text "(null)", so an expected list can be written as plain strings.
std::vector<std::string> texts_of(const Json& list, const char* field) {
    std::vector<std::string> out;
    for (const auto& item : list) out.push_back(item[field].is_null() ? "(null)" : item[field].get<std::string>());
    return out;
}

// Setup goes through the same commands that are under test, so rows get their ids, defaults and
// timestamps the way real ones do. Direct SQL is kept for states the commands are not used to
// make, and for reading back.
class PlanningTest : public GardenTest {
protected:
    // The target date is a Json and not a string so that a test can pass nullptr for a goal
    // without a date. The whole stored goal is returned, and callers pick the id or the progress
    // out of it.
    Json add_goal(std::int64_t year, const Json& target_date, std::int64_t progress = 0,
                  const std::string& description = "goal") {
        return ok("upsert_annual_goal", payload_args(annual_goal_payload({{"year", year},
                                                                          {"description", description},
                                                                          {"target_date", target_date},
                                                                          {"progress_percent", progress}})));
    }
    // Returns the id alone, which is what completing, deleting and link checks need. The payload
    // passes through positional here, while add_goal sends its payload as built; across the tests
    // both upsert commands are called in both ways.
    std::int64_t add_task(std::int64_t year, const std::string& season, const std::string& title,
                          const std::string& description = "") {
        const auto payload =
            seasonal_task_payload({{"year", year}, {"season", season}, {"title", title}, {"description", description}});
        return ok("upsert_seasonal_task", payload_args(positional(payload)))["id"].get<std::int64_t>();
    }
    // For tests that need the state and not the reply. The completion time is whatever the clock
    // is fixed to at the call, so the order of fix_now and complete matters.
    void complete(std::int64_t id, bool completed = true) {
        ok("set_seasonal_task_complete", args({{"id", id}, {"completed", completed}}));
    }
    // Both flags are sent every time because the command refuses a call that leaves one out. The
    // reply holds two counts, rolled_over and templates_applied.
    Json seed(std::int64_t year, const std::string& season, bool templates, bool rollover) {
        return ok(
            "seed_seasonal",
            args({{"year", year}, {"season", season}, {"includeTemplates", templates}, {"includeRollover", rollover}}));
    }
    // The list puts open tasks before done ones, so a position in it is not an insertion order.
    // Tests that take element 0 do so in a season that holds a single task.
    Json tasks(std::int64_t year, const std::string& season) {
        return ok("list_seasonal_tasks", args({{"year", year}, {"season", season}}));
    }
    // Every stored task, every column, in id order: to tell that nothing changed.
    std::string stored_tasks() {
        // quote() turns a NULL into the text NULL. Without it one null column, such as
        // completed_at of an open task, would make the whole concatenated row NULL, and
        // group_concat would skip that row unnoticed. The inner SELECT supplies the id order.
        return query_text(
            "SELECT group_concat(t, ';') FROM (SELECT quote(id) || quote(year) || quote(season) || quote(title) || "
            "quote(description) || quote(completed) || quote(completed_at) || quote(rolled_over_from_id) || "
            "quote(created_at) || quote(updated_at) AS t FROM seasonal_tasks ORDER BY id)");
    }
};

// Only presence is checked: a further command in the table does not fail this, a renamed or
// dropped one does.
TEST_F(PlanningTest, RegistersTheTenPlanningCommands) {
    for (const char* name : {"list_annual_goals", "upsert_annual_goal", "delete_annual_goal", "list_seasonal_tasks",
                             "upsert_seasonal_task", "set_seasonal_task_complete", "delete_seasonal_task",
                             "seed_seasonal", "apply_succession_template", "get_year_at_a_glance"}) {
        EXPECT_TRUE(table_.contains(name)) << name;
    }
}

TEST_F(PlanningTest, TheSeedsFlagsAreBooleansOnly) {
    // The integer 1 is not taken for true, and in the next call a missing flag is an error and not
    // false. The row count at the end shows that neither refused call had begun to insert.
    EXPECT_EQ(
        fail("seed_seasonal", R"({"year":2025,"season":"spring","includeTemplates":1,"includeRollover":false})"),
        "invalid args `includeTemplates` for command `seed_seasonal`: invalid type: integer `1`, expected a boolean");
    EXPECT_EQ(fail("seed_seasonal", R"({"year":2025,"season":"spring","includeTemplates":true})"),
              "invalid args `includeRollover` for command `seed_seasonal`: command seed_seasonal missing required key "
              "includeRollover");
    EXPECT_EQ(count_rows("seasonal_tasks"), 0);
}

TEST_F(PlanningTest, AGoalIsStoredWithItsProgressClampedIntoZeroToAHundred) {
    // -5 is raised to 0 and 150 lowered to 100, while 0, 55 and 100 pass unchanged. The ends of
    // the 64-bit range show that the clamp sees the full value: cut to 32 bits first, the maximum
    // would become -1 and be stored as 0 instead of 100.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{-5, 0},
                                                           {150, 100},
                                                           {0, 0},
                                                           {55, 55},
                                                           {100, 100},
                                                           {kMinYear, 0},
                                                           {std::numeric_limits<std::int64_t>::max(), 100}};
    for (auto [sent, stored] : cases) {
        const auto goal = add_goal(2025, nullptr, sent);
        EXPECT_EQ(goal["progress_percent"], stored) << sent;
        // Reads the column itself, because a clamp applied to the reply alone would pass the check
        // above.
        EXPECT_EQ(
            query_text("SELECT progress_percent FROM annual_goals WHERE id = " + std::to_string(goal["id"].get<int>())),
            std::to_string(stored));
    }
}

TEST_F(PlanningTest, AnInsertedGoalCarriesOneTimestampTwiceAndAnUpdateKeepsCreatedAt) {
    // The second argument is the time within the day, and leaving it out means midnight. The odd
    // parts show up padded in the text as 04:05:06.007Z, milliseconds included.
    fix_now(sys_days{2025y / 2 / 3}, 4h + 5min + 6s + 7ms);
    const auto goal = add_goal(2025, "2025-06-01", 10, "Fence the orchard");
    // Comparing the dumped text, and not single fields, also fixes the order of the keys and the
    // exact spelling of both timestamps.
    EXPECT_EQ(ipc::dump_json(goal),
              R"({"id":1,"year":2025,"description":"Fence the orchard","category":"garden","target_date":"2025-06-01",)"
              R"("progress_percent":10,"notes":"","created_at":"2025-02-03T04:05:06.007Z",)"
              R"("updated_at":"2025-02-03T04:05:06.007Z"})");
    fix_now(sys_days{2025y / 2 / 4});
    // An update replaces the fields and does not merge them: the goal moves to 2026, the empty
    // description and category are stored empty, and 120 is clamped to 100. No target_date is set
    // here, and the earlier 2025-06-01 ends up null.
    const auto updated =
        ok("upsert_annual_goal", payload_args(positional(annual_goal_payload({{"id", 1},
                                                                              {"year", 2026},
                                                                              {"description", ""},
                                                                              {"category", ""},
                                                                              {"progress_percent", 120},
                                                                              {"notes", "late"}}))));
    EXPECT_EQ(ipc::dump_json(updated),
              R"({"id":1,"year":2026,"description":"","category":"","target_date":null,"progress_percent":100,)"
              R"("notes":"late","created_at":"2025-02-03T04:05:06.007Z","updated_at":"2025-02-04T00:00:00.000Z"})");
    // The goal must now be found under its new year, with the same content as the update's reply.
    EXPECT_EQ(ok("list_annual_goals", R"({"year":2026})"), Json::array({updated}));
}

TEST_F(PlanningTest, GoalsListDatedFirstByDateThenUndatedByIdAndOnlyForTheirYear) {
    // The goals are added out of date order, so a list in plain insertion order fails. The two
    // dated 2025-01-15 tie and come out as they were added, and the undated ones follow the dated
    // ones by id.
    const auto march = add_goal(2025, "2025-03-01")["id"];
    const auto undated = add_goal(2025, nullptr)["id"];
    const auto january = add_goal(2025, "2025-01-15")["id"];
    const auto undated_later = add_goal(2025, nullptr)["id"];
    const auto same_day = add_goal(2025, "2025-01-15")["id"];
    // These two have target dates inside 2025 but belong to other years, so a filter on the date
    // instead of the year would let them in.
    add_goal(2024, "2025-01-01");
    add_goal(2026, "2025-01-01");
    std::vector<Json> ids;
    for (const auto& goal : ok("list_annual_goals", R"({"year":2025})")) ids.push_back(goal["id"]);
    EXPECT_EQ(ids, (std::vector<Json>{january, same_day, march, undated, undated_later}));
}

TEST_F(PlanningTest, UpdatingAGoalThatDoesNotExistFailsAndAddsNothingWhileDeletingOneIsNoError) {
    // A payload with an id asks for an update. The table is empty, so id 7 matches nothing, and
    // the command must report that instead of inserting a new goal.
    const auto unknown = annual_goal_payload({{"id", 7}, {"description", "x"}});
    EXPECT_EQ(fail("upsert_annual_goal", payload_args(positional(unknown))), "database error: Query returned no rows");
    EXPECT_EQ(count_rows("annual_goals"), 0);
    const auto id = add_goal(2025, nullptr)["id"].get<std::int64_t>();
    EXPECT_TRUE(ok("delete_annual_goal", args({{"id", id}})).is_null());
    // The second delete finds no row and still succeeds with null, so a repeated delete is
    // harmless to the caller.
    EXPECT_TRUE(ok("delete_annual_goal", args({{"id", id}})).is_null());
    EXPECT_EQ(count_rows("annual_goals"), 0);
}

TEST_F(PlanningTest, ASeasonIsOneOfFourLowerCaseNamesExactlyForEveryCommandThatTakesOne) {
    add_task(2025, "spring", "kept");
    const std::string before = stored_tasks();
    // Near misses on purpose: other case, a synonym, a space on either side and the empty text.
    // Matching must neither fold case nor trim, and the error quotes the text just as it was sent.
    for (const std::string season : {"Fall", "autumn", " spring", "spring ", "", "SPRING"}) {
        const std::string expected = "invalid season '" + season + "' (expected spring/summer/fall/winter)";
        EXPECT_EQ(fail("list_seasonal_tasks", args({{"year", 2025}, {"season", season}})), expected);
        const auto task = seasonal_task_payload({{"season", season}, {"title", "t"}});
        EXPECT_EQ(fail("upsert_seasonal_task", payload_args(positional(task))), expected);
        // With the id of the task added above, the same payload takes the update path, where the
        // season has to be checked too. Otherwise the dump compared at the end would show the kept
        // task changed.
        auto update = task;
        update["id"] = 1;
        EXPECT_EQ(fail("upsert_seasonal_task", payload_args(positional(update))), expected);
        EXPECT_EQ(
            fail("seed_seasonal",
                 args({{"year", 2024}, {"season", season}, {"includeTemplates", true}, {"includeRollover", true}})),
            expected);
    }
    EXPECT_EQ(stored_tasks(), before);
}

TEST_F(PlanningTest, ASeasonListsOpenTasksFirstThenDoneOnesEachByCreationTime) {
    std::int64_t ids[4];
    for (int i = 0; i < 4; ++i) {
        // Each task gets a day of its own, from March 1 to March 4, so creation time alone settles
        // the order within the open and the done group.
        fix_now(sys_days{2025y / 3 / 1} + days{i});
        ids[i] = add_task(2025, "spring", "task " + std::to_string(i));
    }
    add_task(2025, "summer", "other season");
    add_task(2024, "spring", "other year");
    // Tasks 0 and 2 are completed at the same fixed time, which leaves completion time unable to
    // order them. The result is 1 and 3 still open, then 0 and 2.
    complete(ids[0]);
    complete(ids[2]);
    EXPECT_EQ(texts_of(tasks(2025, "spring"), "title"),
              (std::vector<std::string>{"task 1", "task 3", "task 0", "task 2"}));
}

TEST_F(PlanningTest, CompletingSetsTheTimeAndReopeningClearsItBothAdvancingUpdatedAt) {
    fix_now(sys_days{2025y / 3 / 1});
    const auto id = add_task(2025, "spring", "Mow");
    fix_now(sys_days{2025y / 3 / 2}, 8h);
    auto done = ok("set_seasonal_task_complete", args({{"id", id}, {"completed", true}}));
    EXPECT_EQ(done["completed"], true);
    EXPECT_EQ(done["completed_at"], "2025-03-02T08:00:00.000Z");
    EXPECT_EQ(done["updated_at"], "2025-03-02T08:00:00.000Z");
    EXPECT_EQ(done["created_at"], "2025-03-01T00:00:00.000Z");
    fix_now(sys_days{2025y / 3 / 3});
    // Completing a task that is already done is not skipped: completed_at moves from March 2 to
    // March 3.
    done = ok("set_seasonal_task_complete", args({{"id", id}, {"completed", true}}));
    EXPECT_EQ(done["completed_at"], "2025-03-03T00:00:00.000Z");
    fix_now(sys_days{2025y / 3 / 4});
    const auto reopened = ok("set_seasonal_task_complete", args({{"id", id}, {"completed", false}}));
    EXPECT_EQ(reopened["completed"], false);
    EXPECT_TRUE(reopened["completed_at"].is_null());
    EXPECT_EQ(reopened["updated_at"], "2025-03-04T00:00:00.000Z");
    // The listing is compared with the reply as a whole, so the reply must describe the row as
    // stored.
    EXPECT_EQ(tasks(2025, "spring"), Json::array({reopened}));
}

TEST_F(PlanningTest, AnyStoredCompletionOtherThanZeroReadsAsDone) {
    const auto id = add_task(2025, "fall", "odd");
    // SQL puts a 7 where the commands take only a boolean. Both the listing and the command's
    // reply have to give true for this row, so a read that accepted nothing but 1 would fail here.
    exec_sql("UPDATE seasonal_tasks SET completed = 7");
    EXPECT_EQ(tasks(2025, "fall")[0]["completed"], true);
    EXPECT_EQ(ok("set_seasonal_task_complete", args({{"id", id}, {"completed", true}}))["completed"], true);
}

TEST_F(PlanningTest, EditingATaskKeepsItsCompletionItsRolloverLinkAndItsCreationTime) {
    fix_now(sys_days{2024y / 3 / 1});
    const auto source = add_task(2024, "spring", "Prune");
    fix_now(sys_days{2025y / 3 / 1});
    seed(2025, "spring", false, true);
    const auto copy = tasks(2025, "spring")[0];
    // The clock still stands at 2025-03-01, so that is the completion time the edit must leave
    // alone. Only afterwards does it move to March 5, the time expected in updated_at.
    complete(copy["id"].get<std::int64_t>());
    fix_now(sys_days{2025y / 3 / 5});
    // The edit changes the season as well as the texts. The copy goes to summer yet keeps its link
    // to a spring task, so the link does not depend on the two seasons matching.
    const auto edited =
        ok("upsert_seasonal_task", payload_args(seasonal_task_payload({{"id", copy["id"]},
                                                                       {"year", 2025},
                                                                       {"season", "summer"},
                                                                       {"title", "Prune hard"},
                                                                       {"description", "the apples"}})));
    EXPECT_EQ(edited["title"], "Prune hard");
    EXPECT_EQ(edited["season"], "summer");
    EXPECT_EQ(edited["description"], "the apples");
    EXPECT_EQ(edited["completed"], true);
    EXPECT_EQ(edited["completed_at"], "2025-03-01T00:00:00.000Z");
    EXPECT_EQ(edited["rolled_over_from_id"], source);
    EXPECT_EQ(edited["created_at"], "2025-03-01T00:00:00.000Z");
    EXPECT_EQ(edited["updated_at"], "2025-03-05T00:00:00.000Z");
}

TEST_F(PlanningTest, ATaskIdThatNamesNoTaskFailsWithTheNoRowErrorAndWritesNothing) {
    add_task(2025, "winter", "kept");
    const std::string before = stored_tasks();
    // Completing and editing need a row and report its absence, whereas the delete below accepts
    // an unknown id and returns null. One comparison of the dump at the end covers all three
    // calls.
    EXPECT_EQ(fail("set_seasonal_task_complete", R"({"id":42,"completed":true})"),
              "database error: Query returned no rows");
    const auto unknown = seasonal_task_payload({{"id", 42}, {"season", "winter"}, {"title", "x"}});
    EXPECT_EQ(fail("upsert_seasonal_task", payload_args(positional(unknown))),
              "database error: Query returned no rows");
    EXPECT_TRUE(ok("delete_seasonal_task", R"({"id":42})").is_null());
    EXPECT_EQ(stored_tasks(), before);
}

TEST_F(PlanningTest, DeletingTheTaskACopyCameFromKeepsTheCopyWithoutItsLink) {
    const auto source = add_task(2024, "fall", "Plant garlic");
    seed(2025, "fall", false, true);
    // The link has to be seen set first; otherwise the null after the delete would prove nothing.
    EXPECT_EQ(tasks(2025, "fall")[0]["rolled_over_from_id"], source);
    ok("delete_seasonal_task", args({{"id", source}}));
    const auto copies = tasks(2025, "fall");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0]["rolled_over_from_id"].is_null());
    // AUTOINCREMENT: the deleted id is never given again.
    EXPECT_GT(add_task(2025, "fall", "new"), copies[0]["id"].get<std::int64_t>());
}

TEST_F(PlanningTest, SeedingCopiesLastYearsOpenTasksOfTheSeasonFirstThenItsTemplatesWithOneTimestamp) {
    fix_now(sys_days{2024y / 3 / 1});
    // Kept in the order added, so the ids are already ascending and can be compared directly with
    // the sorted links further down.
    std::vector<std::int64_t> open;
    for (const char* title : {"Fix gate", "Paint shed", "Move compost"})
        open.push_back(add_task(2024, "spring", title, title));
    // From here on come the tasks a rollover must pass over: two finished ones, one from another
    // season and one from two years before.
    for (const char* title : {"Done one", "Done two"}) complete(add_task(2024, "spring", title));
    add_task(2024, "summer", "summer job");
    add_task(2023, "spring", "two years ago");
    // Taken before the seed and compared after it: copying must leave the source tasks as they
    // were, neither completed nor touched in updated_at.
    const std::string last_year = query_text(
        "SELECT group_concat(quote(id) || quote(completed) || quote(updated_at), ';') FROM seasonal_tasks WHERE year = "
        "2024");

    fix_now(sys_days{2025y / 2 / 1}, 9h + 1ms);
    EXPECT_EQ(seed(2025, "spring", true, true), Json({{"rolled_over", 3}, {"templates_applied", 6}}));

    const auto added = ok("list_seasonal_tasks", R"({"year":2025,"season":"spring"})");
    ASSERT_EQ(added.size(), 9u);
    // All nine new tasks share one creation time, so the listing says nothing dependable about the
    // order they were inserted in. Sorting by id recovers it.
    std::vector<Json> by_id(added.begin(), added.end());
    std::sort(by_id.begin(), by_id.end(), [](const Json& a, const Json& b) { return a["id"] < b["id"]; });
    std::vector<std::string> titles;
    std::vector<std::int64_t> links;
    for (std::size_t i = 0; i < by_id.size(); ++i) {
        const auto& task = by_id[i];
        titles.push_back(task["title"]);
        EXPECT_EQ(task["created_at"], "2025-02-01T09:00:00.001Z");
        EXPECT_EQ(task["updated_at"], "2025-02-01T09:00:00.001Z");
        EXPECT_EQ(task["completed"], false);
        EXPECT_TRUE(task["completed_at"].is_null());
        // The lowest three ids must be the copies and the other six the templates, since the
        // rollover is written before the templates.
        if (i < 3) {
            // A copy keeps its source's title and description and links to it.
            EXPECT_EQ(task["description"], task["title"]);
            links.push_back(task["rolled_over_from_id"].get<std::int64_t>());
            EXPECT_EQ(query_text("SELECT title FROM seasonal_tasks WHERE id = " + std::to_string(links.back())),
                      task["title"].get<std::string>());
        } else {
            EXPECT_EQ(task["description"], "");
            EXPECT_TRUE(task["rolled_over_from_id"].is_null());
        }
    }
    // The order among the three copies is left open, so links and titles are sorted before they
    // are compared. The templates after them are compared in their own order.
    std::sort(links.begin(), links.end());
    EXPECT_EQ(links, open);
    std::vector<std::string> copied(titles.begin(), titles.begin() + 3);
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<std::string>{"Fix gate", "Move compost", "Paint shed"}));
    EXPECT_EQ(std::vector<std::string>(titles.begin() + 3, titles.end()),
              (std::vector<std::string>{"Start warm-season seeds indoors", "Soil-test the main beds", "Mower tune-up",
                                        "Clean garden tools", "Inspect drip lines / irrigation",
                                        "Clear winter debris from beds"}));
    EXPECT_EQ(
        query_text("SELECT group_concat(quote(id) || quote(completed) || quote(updated_at), ';') FROM seasonal_tasks "
                   "WHERE year = 2024"),
        last_year);
}

TEST_F(PlanningTest, EachSeasonAddsItsTemplateTitlesInOrderAndSeedingTwiceAddsThemTwice) {
    // These titles and their order repeat what the command inserts, so a change to the built-in
    // templates has to be made here too.
    const std::pair<const char*, std::vector<std::string>> seasons[] = {
        {"spring",
         {"Start warm-season seeds indoors", "Soil-test the main beds", "Mower tune-up", "Clean garden tools",
          "Inspect drip lines / irrigation", "Clear winter debris from beds"}},
        {"summer",
         {"Mulch all beds", "Tractor mid-season service check", "Clean gutters", "Deep-water fruit trees",
          "Summer pruning of fruit trees"}},
        {"fall",
         {"Plant garlic", "Cover crop the beds", "Buck firewood for next winter", "Pressure-can late tomatoes",
          "Winterize irrigation", "Chimney sweep"}},
        {"winter",
         {"Seed order + garden plan for next year", "Sharpen hand tools", "Prune fruit trees",
          "Tax prep / book reconciliation", "Service generator"}},
    };
    for (const auto& [season, expected] : seasons) {
        SCOPED_TRACE(season);
        // An open task in the year before gives the rollover something to copy. With
        // includeRollover false it must stay where it is, which makes the expected count of 0
        // meaningful.
        add_task(2024, season, "open last year");
        const auto count = static_cast<std::int64_t>(expected.size());
        EXPECT_EQ(seed(2025, season, true, false), Json({{"rolled_over", 0}, {"templates_applied", count}}));
        // The same seed again reports the full count again: titles already in the season are not
        // looked for or skipped.
        EXPECT_EQ(seed(2025, season, true, false), Json({{"rolled_over", 0}, {"templates_applied", count}}));
        // Read by id and not through the listing, because the order of insertion is what is being
        // checked.
        const std::string in_order = query_text(
            std::string("SELECT group_concat(title, '|') FROM (SELECT title FROM seasonal_tasks WHERE year = 2025 AND "
                        "season = '") +
            season + "' ORDER BY id)");
        std::string twice;
        for (int round = 0; round < 2; ++round) {
            // The separator goes before each title except the very first, which matches how
            // group_concat joins them. Two rounds over titles A and B give A|B|A|B.
            for (const auto& title : expected) twice += (twice.empty() ? "" : "|") + title;
        }
        EXPECT_EQ(in_order, twice);
    }
}

TEST_F(PlanningTest, SeedingWithNothingToCopyOrNeitherFlagAddsNothing) {
    // Summer's only task is finished, so asking for a rollover finds nothing. Fall does have an
    // open task, and there it is the two false flags that keep it from being copied.
    complete(add_task(2024, "summer", "finished"));
    add_task(2024, "fall", "other season");
    const std::string before = stored_tasks();
    EXPECT_EQ(seed(2025, "summer", false, true), Json({{"rolled_over", 0}, {"templates_applied", 0}}));
    EXPECT_EQ(seed(2025, "fall", false, false), Json({{"rolled_over", 0}, {"templates_applied", 0}}));
    EXPECT_EQ(stored_tasks(), before);
}

TEST_F(PlanningTest, AChainOfRolloversLinksEachCopyToTheYearJustBefore) {
    const auto first = add_task(2023, "winter", "Split wood");
    seed(2024, "winter", false, true);
    const auto second = tasks(2024, "winter")[0]["id"];
    // The 2023 task is still open at this point, so a rollover reaching back further than one year
    // would report 2 and not 1.
    EXPECT_EQ(seed(2025, "winter", false, true)["rolled_over"], 1);
    EXPECT_EQ(tasks(2025, "winter")[0]["rolled_over_from_id"], second);
    // Makes sure the copy has an id of its own; if it equalled the first, the link check above
    // could not tell the two years apart.
    EXPECT_NE(second, first);
}

TEST_F(PlanningTest, AFailurePartWayThroughASeedLeavesEveryTaskAsItWas) {
    fix_now(sys_days{2024y / 3 / 1});
    for (const char* title : {"Fix gate", "Paint shed"}) add_task(2024, "spring", title);
    add_task(2025, "spring", "already there");
    // "Clean garden tools" is the fourth spring template, so when the trigger fires the two copies
    // and three templates have already been inserted. All five must be rolled back, not just the
    // refused row.
    exec_sql(
        "CREATE TRIGGER refuse_fourth BEFORE INSERT ON seasonal_tasks WHEN NEW.title = 'Clean garden tools' "
        "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    const std::string before = stored_tasks();
    EXPECT_EQ(
        fail("seed_seasonal", R"({"year":2025,"season":"spring","includeTemplates":true,"includeRollover":true})"),
        "database error: refused by the test");
    EXPECT_EQ(stored_tasks(), before);
    // The connection is left outside any transaction: the next seed commits on its own.
    exec_sql("DROP TRIGGER refuse_fourth");
    EXPECT_EQ(seed(2025, "spring", true, true), Json({{"rolled_over", 2}, {"templates_applied", 6}}));
    // Three tasks from the setup, then two copies and six templates. Rows left over from the
    // failed seed would push the count above 11.
    EXPECT_EQ(count_rows("seasonal_tasks"), 3 + 8);
}

TEST_F(PlanningTest, TheYearsAtTheLimitsOfTheIntegerRangeSeedWithoutOverflow) {
    constexpr auto kMaxYear = std::numeric_limits<std::int64_t>::max();
    add_task(kMaxYear - 1, "summer", "the year before the last");
    // This also prepares the check that follows: the last year now holds an open summer task. If
    // the year before the first one wrapped around to the maximum, that task would be copied and
    // rolled_over would be 1 instead of 0.
    EXPECT_EQ(seed(kMaxYear, "summer", false, true), Json({{"rolled_over", 1}, {"templates_applied", 0}}));
    // The first year has no year before it: nothing to copy, and the templates still go in.
    EXPECT_EQ(seed(kMinYear, "summer", true, true), Json({{"rolled_over", 0}, {"templates_applied", 5}}));
    EXPECT_EQ(tasks(kMinYear, "summer").size(), 5u);
}

}  // namespace
}  // namespace fennmoor::testing
