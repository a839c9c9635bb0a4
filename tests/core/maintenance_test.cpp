/*
 * Drives the maintenance commands for tasks, projects, materials and yearly jobs through their
 * JSON interface and checks the replies, the stored rows and the error texts. A test names a few
 * fields, a helper fills in the rest and sends an upsert, and the returned JSON is compared
 * directly, through a list command or with plain SQL. The clock is shared state: the fixture pins
 * it, tests move it forward to get exact timestamps and due dates, and teardown releases it.
 * Several tests expect id 1 for their first row, so each one counts on starting from empty tables.
 */
#include <chrono>
#include <string>
#include <vector>

#include "clock.hpp"
#include "support/core_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;
using namespace std::chrono;
using namespace std::chrono_literals;

// The suite names declared after this class are aliases of it, so they share these helpers and
// differ only in the name a test is reported under.
class MaintenanceTest : public CoreTest {
protected:
    // Pins the clock to 2024-06-01 09:00 once the base fixture is up, so a test that never calls
    // at() still gets known dates. The positional payload test relies on this day for a completion
    // date it doesn't send.
    void SetUp() override {
        CoreTest::SetUp();
        at(sys_days{2024y / 6 / 1}, 9h);
    }
    // The pinned time is set through a free function and isn't held by the fixture, so it has to
    // be cleared here or it would carry over into the next test.
    void TearDown() override { clock::set_fixed_now(std::nullopt); }

    // Without a time of day this means midnight, 00:00:00.000. Milliseconds match the three
    // decimals of the stored timestamps, and hours, minutes and seconds convert to them without a
    // cast.
    static void at(sys_days day, milliseconds time_of_day = {}) { clock::set_fixed_now(day + time_of_day); }

    // This suite's defaults beneath `fields`, for the shared payload builders.
    static Json merged(Json defaults, const Json& fields) {
        // update() overwrites keys that are already there, so a field the test names wins over the
        // default, also when its value is null.
        defaults.update(fields);
        return defaults;
    }
    // One command serves both cases: without an id in the test's fields it inserts, with one it
    // updates that row. Either way the stored row comes back.
    Json upsert(const char* command, const Json& payload) { return ok(command, Json{{"payload", payload}}.dump()); }
    // Returns the error text, so that a test can compare the whole message and not just see that
    // the write failed.
    std::string upsert_fails(const char* command, const Json& payload) {
        return fail(command, Json{{"payload", payload}}.dump());
    }
    // Two layers of defaults: title and opening date go beneath the test's fields, and the shared
    // builder takes the result. The fixed opening date makes tasks tie on date unless a test sets
    // its own.
    static Json task_payload(const Json& fields) {
        return maintenance_task_payload(merged({{"title", "Task"}, {"opened_at", "2024-01-01"}}, fields));
    }
    // An update sends a full payload too, so a field the test leaves out isn't kept from the row:
    // updating a linked task without naming project_id clears the link.
    Json task(const Json& fields = Json::object()) { return upsert("upsert_maintenance_task", task_payload(fields)); }
    Json project(const Json& fields = Json::object()) {
        return upsert("upsert_maintenance_project", maintenance_project_payload(fields));
    }
    Json material(const Json& fields = Json::object()) {
        return upsert("upsert_maintenance_material", maintenance_material_payload(fields));
    }
    // Only the name is set here. A job made without an interval gets 365 days, which several
    // expected due dates depend on.
    static Json job_payload(const Json& fields) {
        return annual_maintenance_payload(merged({{"name", "Chimney sweep"}}, fields));
    }
    Json job(const Json& fields = Json::object()) { return upsert("upsert_annual_maintenance", job_payload(fields)); }

    // Writes the row directly in SQL. The entity need not exist: one test files a photo under a
    // journal entry that was never made, and photos stay behind after their task or project is
    // deleted.
    void attach(const std::string& entity_type, std::int64_t entity_id) {
        exec_sql(
            "INSERT INTO attachments (entity_type, entity_id, filename, original_filename, mime_type, size_bytes) "
            "VALUES ('" +
            entity_type + "', " + std::to_string(entity_id) + ", 'f" + std::to_string(++attached_) +
            ".jpg', 'p.jpg', 'image/jpeg', 1)");
    }
    // The result is text, so callers compare with "0" and not 0. The table name is joined into the
    // statement because SQL can't bind a table as a parameter.
    std::string count(const std::string& table) { return query_text("SELECT count(*) FROM " + table); }

    // Flattens one field of a list into strings, so that a single comparison covers both the
    // values and the order of the rows. Strings come without quotes, null becomes "(null)", and
    // other values become their JSON text, such as "-1".
    static std::vector<std::string> field_of(const Json& list, const char* field) {
        std::vector<std::string> out;
        for (const auto& item : list) {
            // The item is const, so this lookup can't add a missing key and has no defined result
            // for one. The field has to be present in each row, if only as null.
            const auto& value = item[field];
            out.push_back(value.is_null() ? "(null)" : value.is_string() ? value.get<std::string>() : value.dump());
        }
        return out;
    }
    using Texts = std::vector<std::string>;

private:
    // Numbers the file names f1.jpg, f2.jpg and so on, so no two photos of a test share one.
    // GoogleTest builds a new fixture object for each test, which starts the count again.
    int attached_ = 0;
};

using TaskTest = MaintenanceTest;
using TaskSearchTest = MaintenanceTest;
using AnnualTest = MaintenanceTest;
using ProjectTest = MaintenanceTest;
using MaterialTest = MaintenanceTest;

// Looks each name up in the command table, so a renamed or dropped command is reported by name. A
// command added beyond these sixteen doesn't fail the test.
TEST_F(MaintenanceTest, RegistersTheSixteenMaintenanceCommands) {
    for (const char* name :
         {"list_maintenance_tasks", "list_maintenance_tasks_for_project", "upsert_maintenance_task",
          "delete_maintenance_task", "search_maintenance_tasks", "list_maintenance_projects", "get_maintenance_project",
          "upsert_maintenance_project", "delete_maintenance_project", "list_maintenance_materials",
          "upsert_maintenance_material", "delete_maintenance_material", "list_annual_maintenance",
          "upsert_annual_maintenance", "delete_annual_maintenance", "complete_annual_maintenance"}) {
        EXPECT_TRUE(table_.contains(name)) << name;
    }
}

TEST_F(TaskTest, InsertReturnsTheStoredTaskWithItsDerivedFieldsAndOneTimestamp) {
    const auto p = project({{"title", "Kitchen"}});
    // The clock moves after the project is saved, so the task's timestamps can't be mistaken for
    // the project's. The 13 ms must appear padded, as .013.
    at(sys_days{2024y / 6 / 2}, 10h + 11min + 12s + 13ms);
    const auto t = task({{"title", "Fix tap"},
                         {"priority", "high"},
                         {"location", "Kitchen"},
                         {"description", "Drips"},
                         {"cost", 12},
                         {"project_id", p["id"]}});
    // Compared as text, so that key order and number format count as well: the cost sent as 12
    // must come out as 12.0.
    EXPECT_EQ(ipc::dump_json(t),
              R"({"id":1,"title":"Fix tap","category":"plumbing","priority":"high","location":"Kitchen",)"
              R"("description":"Drips","status":"open","opened_at":"2024-01-01","completed_at":null,"cost":12.0,)"
              R"("project_id":1,"project_title":"Kitchen","attachment_count":0,)"
              R"("created_at":"2024-06-02T10:11:12.013Z","updated_at":"2024-06-02T10:11:12.013Z"})");
    // A listed row must equal the insert's reply in every field, including the derived project
    // title and photo count.
    EXPECT_EQ(ok("list_maintenance_tasks"), Json::array({t}));

    at(sys_days{2024y / 6 / 3});
    // Only the id and title are named. The creation time must survive, the update time must move
    // to the new midnight, and the project must be gone because the payload no longer gives one.
    const auto updated = task({{"id", t["id"]}, {"title", "Fixed tap"}});
    EXPECT_EQ(updated["created_at"], "2024-06-02T10:11:12.013Z");
    EXPECT_EQ(updated["updated_at"], "2024-06-03T00:00:00.000Z");
    EXPECT_TRUE(updated["project_id"].is_null());
    EXPECT_TRUE(updated["project_title"].is_null());
}

// A missing date is filled in only for the exact status "done"; "Done" with a capital doesn't
// count. An empty string is a sent value and is stored as it is. For the other statuses a date
// that was sent is dropped, so {"open", "2023-12-24"} stores null.
TEST_F(TaskTest, OnlyADoneTaskKeepsACompletionDateAndItDefaultsToTheUtcToday) {
    // The last millisecond of the UTC day. Rounding up, or reading the date in a zone ahead of
    // UTC, would give 2024-06-02 and fail the first case.
    at(sys_days{2024y / 6 / 1}, 23h + 59min + 59s + 999ms);
    const struct {
        const char* status;
        Json sent;
        Json stored;
    } cases[] = {
        {"done", nullptr, "2024-06-01"},   {"done", "2023-12-24", "2023-12-24"}, {"done", "", ""},
        {"open", "2023-12-24", nullptr},   {"deferred", "2023-12-24", nullptr},  {"Done", nullptr, nullptr},
        {"in-progress", nullptr, nullptr},
    };
    const auto id = task()["id"];
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.sent.dump());
        const auto fresh = task({{"status", c.status}, {"completed_at", c.sent}});
        EXPECT_EQ(fresh["completed_at"], c.stored);
        // The same rule on an update of a task that was done before.
        task({{"id", id}, {"status", "done"}});
        // The row holds 2024-06-01 from the update just before, so a value wrongly kept would
        // show: for "open" the result must be null, and for the done case with a date it must be
        // 2023-12-24.
        const auto updated = task({{"id", id}, {"status", c.status}, {"completed_at", c.sent}});
        EXPECT_EQ(updated["completed_at"], c.stored);
    }
}

// The creation order is shuffled against the expected one, so the list can't pass by returning
// rows as they were inserted. "urgent" and "High" are priorities outside the usual spelling, and
// they must still find a place.
TEST_F(TaskTest, ListsOpenBeforeDoneThenByPriorityThenNewestOpenedFirst) {
    task({{"title", "done high"}, {"status", "done"}, {"priority", "high"}, {"opened_at", "2024-09-01"}});
    task({{"title", "open low"}, {"priority", "low"}, {"opened_at", "2024-01-01"}});
    task({{"title", "high March"}, {"priority", "high"}, {"opened_at", "2024-03-01"}});
    task({{"title", "high May"}, {"priority", "high"}, {"opened_at", "2024-05-01"}});
    task({{"title", "urgent"}, {"priority", "urgent"}, {"opened_at", "2024-02-01"}, {"status", "in-progress"}});
    task({{"title", "med"}, {"status", "deferred"}, {"opened_at", "2023-01-01"}});
    task({{"title", "done low"}, {"status", "done"}, {"priority", "low"}, {"opened_at", "2024-12-01"}});
    task({{"title", "High"}, {"priority", "High"}, {"opened_at", "2024-12-31"}});

    // Rank goes before date: "med", opened in 2023, stands above "High", opened at the end of
    // 2024. After it come "High", "urgent" and "open low", newest first. In the done group "done
    // high" precedes "done low" although it was opened earlier. Tasks in progress or deferred are
    // sorted among the open ones.
    EXPECT_EQ(field_of(ok("list_maintenance_tasks"), "title"),
              (Texts{"high May", "high March", "med", "High", "urgent", "open low", "done high", "done low"}));
    // A null status means no filter, the same as leaving the argument out.
    EXPECT_EQ(field_of(ok("list_maintenance_tasks", R"({"status":null})"), "title"),
              field_of(ok("list_maintenance_tasks"), "title"));
    // The filter matches the status exactly, so "Open" finds nothing, and "open" leaves out tasks
    // in progress or deferred. An empty string is a filter too and doesn't mean every task.
    const struct {
        const char* status;
        Texts titles;
    } filters[] = {
        {"done", {"done high", "done low"}},
        {"open", {"high May", "high March", "High", "open low"}},
        {"Open", {}},
        {"", {}},
    };
    for (const auto& f : filters) {
        EXPECT_EQ(field_of(ok("list_maintenance_tasks", Json{{"status", f.status}}.dump()), "title"), f.titles)
            << f.status;
    }
    // With a blank status stored, the same empty filter now finds exactly that task, which shows
    // that it is compared and not ignored.
    task({{"title", "blank"}, {"status", ""}});
    EXPECT_EQ(field_of(ok("list_maintenance_tasks", R"({"status":""})"), "title"), Texts{"blank"});
}

// Names only the required columns, so the values read back come from the table definitions and not
// from a command's payload.
TEST_F(MaintenanceTest, RowsWrittenByOtherStatementsTakeTheTablesDefaults) {
    exec_sql("INSERT INTO maintenance_tasks (title, category) VALUES ('Bare', 'other')");
    exec_sql("INSERT INTO annual_maintenance (name, category) VALUES ('Bare', 'other')");
    const auto t = ok("list_maintenance_tasks")[0];
    EXPECT_EQ(t["priority"], "med");
    EXPECT_EQ(t["status"], "open");
    // A default filled in by the database follows the database's own time, not the pinned
    // 2024-06-01, so the expected day is asked from there too.
    EXPECT_EQ(t["opened_at"], query_text("SELECT strftime('%Y-%m-%d', 'now')"));
    EXPECT_EQ(ok("list_annual_maintenance")[0]["recurrence_interval_days"], 365);
}

// Sends each payload as a bare array instead of an object, so every value is found by its position
// alone. Reordering a payload's fields would put values into the wrong members, and each check
// reads a result that depends on some of them.
TEST_F(MaintenanceTest, PayloadsArriveAsArraysInDeclarationOrder) {
    const auto job = annual_maintenance_payload(
        {{"name", "Sweep"}, {"recurrence_interval_days", 30}, {"last_completed", "2024-01-31"}});
    // 29 days after January 31 is February 29 in 2024, and the thirtieth is March 1. The result
    // needs both the interval and the last date in their right places.
    EXPECT_EQ(ok("upsert_annual_maintenance", payload_args(positional(job)))["next_due"], "2024-03-01");
    const auto task = maintenance_task_payload(
        {{"title", "Tap"}, {"priority", "low"}, {"status", "done"}, {"opened_at", "2024-01-01"}, {"cost", 3}});
    // No completion date is sent, so a done task takes today from the clock pinned in SetUp.
    EXPECT_EQ(ok("upsert_maintenance_task", payload_args(positional(task)))["completed_at"], "2024-06-01");
    const auto project =
        maintenance_project_payload({{"title", "Deck"}, {"is_diy", false}, {"total_cost", 1}, {"hours_spent", 2}});
    EXPECT_EQ(ok("upsert_maintenance_project", payload_args(positional(project)))["is_diy"], false);
    const auto material = maintenance_material_payload(
        {{"name", "Paint"}, {"color_or_spec", "White"}, {"purchase_date", "2024-05-05"}, {"project_id", 1}});
    // Project 1 is the Deck saved just above, the first project in this database, so these steps
    // can't be swapped.
    EXPECT_EQ(ok("upsert_maintenance_material", payload_args(positional(material)))["project_title"], "Deck");
}

// An unknown id is an error and doesn't create a row under that id. A missing project is caught by
// the foreign key, whose message is passed on. Deleting an unknown id isn't an error and answers
// null.
TEST_F(TaskTest, WritesThatNameNoRowFailAndWriteNothing) {
    EXPECT_EQ(upsert_fails("upsert_maintenance_task", task_payload({{"id", 7}})),
              "database error: Query returned no rows");
    EXPECT_EQ(upsert_fails("upsert_maintenance_task", task_payload({{"project_id", 3}})),
              "database error: FOREIGN KEY constraint failed");
    EXPECT_EQ(count("maintenance_tasks"), "0");
    EXPECT_EQ(ok("delete_maintenance_task", R"({"id":42})"), Json());
}

TEST_F(TaskTest, CountsItsOwnPhotosAndLeavesThemWhenDeleted) {
    const auto a = task({{"title", "a"}})["id"].get<std::int64_t>();
    const auto b = task({{"title", "b"}})["id"].get<std::int64_t>();
    attach("maintenance_task", a);
    attach("maintenance_task", a);
    attach("maintenance_task", b);
    // This row and the next use the second task's id under other entity types. Counting by id
    // alone would give that task 3 photos instead of 1.
    attach("journal_entry", b);
    attach("maintenance_project", b);
    EXPECT_EQ(field_of(ok("list_maintenance_tasks"), "attachment_count"), (Texts{"2", "1"}));

    // Deleting the task removes none of the photo rows: its own two and the other task's one still
    // make 3.
    ok("delete_maintenance_task", Json{{"id", a}}.dump());
    EXPECT_EQ(query_text("SELECT count(*) FROM attachments WHERE entity_type = 'maintenance_task'"), "3");
    // Ids are never reused, so the left photos never come to belong to a newer task.
    EXPECT_EQ(task({{"title", "c"}})["attachment_count"], 0);
}

// Only the opening date decides the order here. Tasks of another project and tasks without one
// must both stay out.
TEST_F(TaskTest, ListsAProjectsTasksOfEveryStatusNewestOpenedFirst) {
    const auto p = project()["id"];
    const auto other = project()["id"];
    task({{"title", "old"}, {"project_id", p}, {"opened_at", "2023-01-01"}, {"status", "done"}});
    task({{"title", "new"}, {"project_id", p}, {"opened_at", "2024-01-01"}, {"status", "deferred"}});
    task({{"title", "elsewhere"}, {"project_id", other}});
    task({{"title", "loose"}});
    EXPECT_EQ(field_of(ok("list_maintenance_tasks_for_project", Json{{"projectId", p}}.dump()), "title"),
              (Texts{"new", "old"}));
    // An unknown project gives an empty list, not an error. The argument is spelled projectId,
    // while the payload field is project_id.
    EXPECT_EQ(ok("list_maintenance_tasks_for_project", R"({"projectId":99})"), Json::array());
}

// All typed words must occur in the same task: "tap leak" finds one, while "tap gutters" finds
// none because each word is in a different task. Text with nothing to search for, such as blanks
// or punctuation, gives an empty list and no error.
TEST_F(TaskSearchTest, FindsTasksByPrefixesOfTheirWordsInAnyIndexedColumn) {
    task({{"title", "Clean gutters"},
          {"location", "Roof"},
          {"description", "Leaves everywhere, and the well-water tank"}});
    task({{"title", "Fix tap"}, {"location", "Kitchen"}, {"description", "The tap is leaking again"}});
    // The status is set so that the query "in-progress" has something it could wrongly find. It
    // must find nothing, because the status isn't an indexed column.
    task({{"title", "Paint fence"}, {"status", "in-progress"}, {"description", "Two coats, don't rush"}});
    const struct {
        const char* query;
        Texts titles;
    } cases[] = {
        {"gutt", {"Clean gutters"}},
        {"kitchen", {"Fix tap"}},
        {"leak", {"Fix tap"}},  // stemmed: leaking
        {"tap leak", {"Fix tap"}},
        {"tap gutters", {}},
        {"in-progress", {}},
        {"well-water", {"Clean gutters"}},
        {"don't", {"Paint fence"}},
        {"\"two coats\"", {"Paint fence"}},
        {"OR", {}},
        {"  ", {}},
        {"!!! ???", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(field_of(ok("search_maintenance_tasks", Json{{"query", c.query}}.dump()), "title"), c.titles)
            << c.query;
    }
}

TEST_F(TaskSearchTest, AHitCarriesTheTaskAndAMarkedExcerptOfItsDescription) {
    const auto id = task({{"title", "Fix tap"},
                          {"status", "in-progress"},
                          {"location", "Kitchen"},
                          {"description", "The tap is leaking again"}})["id"];
    // "leaks" isn't a prefix of "leaking"; the two meet through their common stem. The marks go
    // round the word as the description has it, not as it was typed.
    EXPECT_EQ(ok("search_maintenance_tasks", R"({"query":"leaks"})"),
              Json::parse(R"([{"id":)" + id.dump() +
                          R"(,"title":"Fix tap","status":"in-progress","category":"plumbing","location":"Kitchen",)"
                          R"("snippet":"The tap is <<leaking>> again"}])"));
    // Ten words stand on each side of "pump", more than the excerpt can take in, so it's cut at
    // both ends and each cut must show the ellipsis.
    task({{"title", "Long"},
          {"description",
           "one two three four five six seven eight nine ten pump eleven twelve thirteen fourteen "
           "fifteen sixteen seventeen eighteen nineteen twenty"}});
    const auto snippet = ok("search_maintenance_tasks", R"({"query":"pump"})")[0]["snippet"].get<std::string>();
    EXPECT_NE(snippet.find("<<pump>>"), std::string::npos) << snippet;
    EXPECT_TRUE(snippet.starts_with(" \u2026 ")) << snippet;
    EXPECT_TRUE(snippet.ends_with(" \u2026 ")) << snippet;
}

TEST_F(TaskSearchTest, KeepsToTheLimitWithTwentyFiveWhenNoneIsGiven) {
    for (int i = 0; i < 30; ++i) task({{"title", "Check filter " + std::to_string(i)}});
    // Thirty tasks match, so 25 hits can only come from the default limit. A null limit counts as
    // none given, while 0 is a real limit and returns nothing.
    const struct {
        const char* args;
        std::size_t hits;
    } cases[] = {
        {R"({"query":"filter"})", 25},
        {R"({"query":"filter","limit":null})", 25},
        {R"({"query":"filter","limit":3})", 3},
        {R"({"query":"filter","limit":0})", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ok("search_maintenance_tasks", c.args).size(), c.hits) << c.args;
}

// The typed text holds three quotation marks, so the last one opens a string that never closes.
// The search engine's own message must come back as a failed command and not as an empty result.
TEST_F(TaskSearchTest, APhraseTheEngineCannotParseFailsWithItsError) {
    task({{"title", "Clean gutters"}});
    EXPECT_EQ(fail("search_maintenance_tasks", R"({"query":"\"clean \" gutters\""})"),
              "database error: unterminated string");
}

TEST_F(TaskSearchTest, TheIndexFollowsEveryInsertUpdateAndDelete) {
    // FTS5 takes this insert as a command and stores no row. With rank 1 it also compares an
    // external-content index with the table it describes, and the statement fails if they differ.
    const auto integrity = [&] {
        exec_sql("INSERT INTO maintenance_tasks_fts (maintenance_tasks_fts, rank) VALUES ('integrity-check', 1)");
    };
    const auto titles = [&](const char* query) {
        return field_of(ok("search_maintenance_tasks", Json{{"query", query}}.dump()), "title");
    };
    const auto a = task({{"title", "Clean gutters"}, {"description", "ladder"}})["id"];
    const auto b = task({{"title", "Sweep chimney"}, {"location", "Attic"}})["id"];
    integrity();

    // Changes only the status, which isn't indexed. The task must still be found once by its
    // unchanged words.
    task({{"id", a}, {"title", "Clean gutters"}, {"description", "ladder"}, {"status", "done"}});
    EXPECT_EQ(titles("ladder"), Texts{"Clean gutters"});
    // Replaces an indexed word: the old one must be taken out of the index as well as the new one
    // put in, or "chimney" would still find this task.
    task({{"id", b}, {"title", "Inspect flue"}, {"location", "Attic"}});
    EXPECT_EQ(titles("chimney"), Texts{});
    EXPECT_EQ(titles("flue"), Texts{"Inspect flue"});
    integrity();

    ok("delete_maintenance_task", Json{{"id", a}}.dump());
    EXPECT_EQ(titles("ladder"), Texts{});
    integrity();
    // Two tasks were indexed and one was deleted, so one row must be left.
    EXPECT_EQ(query_text("SELECT count(*) FROM maintenance_tasks_fts"), "1");
}

// A due date that is sent is stored as it stands, even "" or "soon". When it's null it is worked
// out from the last completion plus the interval, and stays null if the last completion is missing
// or isn't a real date in year-month-day form, such as 2024-02-30.
TEST_F(AnnualTest, DerivesTheDueDateOnlyWhenNoneIsSent) {
    // Days are counted on the calendar: 30 days after January 31 is March 1 in 2024 but March 2 in
    // 2023, which has no February 29. The interval may be zero or negative, so March 1, 2024 with
    // -1 gives February 29. The 9999 case ends on the last day that is still accepted.
    const struct {
        Json last;
        std::int64_t interval;
        Json sent;
        Json stored;
    } cases[] = {
        {"2024-01-15", 365, nullptr, "2025-01-14"},  // 2024 has a leap day
        {"2024-01-31", 30, nullptr, "2024-03-01"},
        {"2023-01-31", 30, nullptr, "2023-03-02"},
        {"2024-03-01", -1, nullptr, "2024-02-29"},
        {"2024-03-01", 0, nullptr, "2024-03-01"},
        {"9999-12-30", 1, nullptr, "9999-12-31"},
        {"2024-01-15", 365, "2030-07-04", "2030-07-04"},
        {"2024-01-15", 365, "", ""},
        {nullptr, 365, "soon", "soon"},
        {nullptr, 365, nullptr, nullptr},
        {"01/15/2024", 365, nullptr, nullptr},
        {"2024-02-30", 365, nullptr, nullptr},
        {"", 365, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last.dump() + " + " + std::to_string(c.interval) + ", sent " + c.sent.dump());
        const auto stored =
            job({{"last_completed", c.last}, {"recurrence_interval_days", c.interval}, {"next_due", c.sent}});
        // The last completion is kept exactly as sent, even when no due date can be worked out
        // from it.
        EXPECT_EQ(stored["last_completed"], c.last);
        EXPECT_EQ(stored["next_due"], c.stored);
        // Sends the same fields as an update, which must follow the same rule. A null due date is
        // worked out again here and doesn't clear the column.
        const auto updated = job({{"id", stored["id"]},
                                  {"last_completed", c.last},
                                  {"recurrence_interval_days", c.interval},
                                  {"next_due", c.sent}});
        EXPECT_EQ(updated["next_due"], c.stored);
    }
}

// Each refused write is tried as an insert and as an update of the job made first, so the final
// checks cover both a row added by mistake and a row changed by mistake.
TEST_F(AnnualTest, ADueDateBeyondTheYearsADateCanHoldIsRefusedAndNothingIsWritten) {
    const auto id = job({{"last_completed", "2024-01-01"}})["id"];
    // The first two pairs are one day past either end of the range. The last two use the largest
    // and smallest 64-bit intervals, for which a sum that wrapped round could land on a date that
    // looks valid.
    const struct {
        const char* last;
        std::int64_t interval;
    } cases[] = {{"9999-12-31", 1},
                 {"0001-01-01", -1},
                 {"2024-01-01", 9'223'372'036'854'775'807LL},
                 {"2024-01-01", -9'223'372'036'854'775'807LL - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        const auto error =
            upsert_fails("upsert_annual_maintenance",
                         job_payload({{"last_completed", c.last}, {"recurrence_interval_days", c.interval}}));
        EXPECT_EQ(error, "next due date " + std::to_string(c.interval) + " days after " + c.last +
                             " is outside the years 1 to 9999");
        upsert_fails("upsert_annual_maintenance",
                     job_payload({{"id", id}, {"last_completed", c.last}, {"recurrence_interval_days", c.interval}}));
    }
    EXPECT_EQ(count("annual_maintenance"), "1");
    // The due date still is the one from the first insert: 365 days after 2024-01-01 is
    // 2024-12-31, because 2024 has 366 days.
    EXPECT_EQ(query_text("SELECT last_completed || ' ' || next_due FROM annual_maintenance"), "2024-01-01 2024-12-31");
}

TEST_F(AnnualTest, CountsDaysUntilDueFromTheUtcTodayAndListsUndatedJobsLast) {
    // One millisecond before midnight. Days are counted between dates, not as elapsed time, so the
    // job due tomorrow must give 1 and not 0.
    at(sys_days{2024y / 6 / 1}, 23h + 59min + 59s + 999ms);
    job({{"name", "undated"}});
    job({{"name", "tomorrow"}, {"next_due", "2024-06-02"}});
    job({{"name", "today"}, {"next_due", "2024-06-01"}});
    job({{"name", "not a date"}, {"next_due", "June"}});
    job({{"name", "yesterday"}, {"next_due", "2024-05-31"}});
    job({{"name", "next year"}, {"next_due", "2025-06-01"}});
    auto list = ok("list_annual_maintenance");
    // Overdue jobs come first. "June" can't be read as a date, so it has no day count, yet it is
    // listed before the job whose due date is null.
    EXPECT_EQ(field_of(list, "name"), (Texts{"yesterday", "today", "tomorrow", "next year", "not a date", "undated"}));
    EXPECT_EQ(field_of(list, "days_until_due"), (Texts{"-1", "0", "1", "365", "(null)", "(null)"}));

    // No row is written here, only the clock moves, so each count must drop by one. A count that
    // was stored with the job would stay the same.
    at(sys_days{2024y / 6 / 2});
    EXPECT_EQ(field_of(ok("list_annual_maintenance"), "days_until_due"),
              (Texts{"-2", "-1", "0", "364", "(null)", "(null)"}));
}

TEST_F(AnnualTest, WritesThatNameNoJobFailAndWriteNothing) {
    EXPECT_EQ(upsert_fails("upsert_annual_maintenance", job_payload({{"id", 5}})),
              "database error: Query returned no rows");
    // The missing job must end the whole completion. The count of tasks below would be 1 if the
    // done task were logged regardless.
    EXPECT_EQ(fail("complete_annual_maintenance", R"({"id":5,"cost":1,"notes":""})"),
              "database error: Query returned no rows");
    EXPECT_EQ(count("annual_maintenance"), "0");
    EXPECT_EQ(count("maintenance_tasks"), "0");
    EXPECT_EQ(ok("delete_annual_maintenance", R"({"id":5})"), Json());
}

TEST_F(AnnualTest, CompletingStampsTheJobAndLogsADoneTask) {
    // The job is created more than a year before it's completed, so the two timestamps in the
    // reply show which one completing changes.
    at(sys_days{2023y / 1 / 1});
    const auto created = job({{"name", "Well pump service"},
                              {"category", "plumbing"},
                              {"notes", "call Sam"},
                              {"last_completed", "2022-05-01"},
                              {"next_due", "2023-01-01"}});
    at(sys_days{2024y / 6 / 1}, 8h);
    const auto done = ok("complete_annual_maintenance",
                         Json{{"id", created["id"]}, {"cost", 120}, {"notes", "Replaced filter"}}.dump());
    // The next due date is 365 days after today and replaces the old one of 2023-01-01. The notes
    // given on completing go to the logged task, while the job keeps its own.
    EXPECT_EQ(ipc::dump_json(done),
              R"({"id":1,"name":"Well pump service","category":"plumbing","recurrence_interval_days":365,)"
              R"("last_completed":"2024-06-01","next_due":"2025-06-01","notes":"call Sam","days_until_due":365,)"
              R"("created_at":"2023-01-01T00:00:00.000Z","updated_at":"2024-06-01T08:00:00.000Z"})");
    EXPECT_EQ(ok("list_annual_maintenance"), Json::array({done}));

    const auto tasks = ok("list_maintenance_tasks");
    ASSERT_EQ(tasks.size(), 1u);
    // The logged task takes its title and category from the job and its cost and description from
    // the arguments. It opens and closes on the same day and belongs to no project.
    EXPECT_EQ(
        ipc::dump_json(tasks[0]),
        R"({"id":1,"title":"Annual: Well pump service","category":"plumbing","priority":"med","location":"",)"
        R"("description":"Replaced filter","status":"done","opened_at":"2024-06-01",)"
        R"("completed_at":"2024-06-01","cost":120.0,"project_id":null,"project_title":null,)"
        R"("attachment_count":0,"created_at":"2024-06-01T08:00:00.000Z","updated_at":"2024-06-01T08:00:00.000Z"})");
    // The logged task must be searchable like one entered by hand, so this insert has to reach the
    // search index too.
    EXPECT_EQ(field_of(ok("search_maintenance_tasks", R"({"query":"pump"})"), "title"),
              Texts{"Annual: Well pump service"});

    // Twice on one day: two tasks, the same dates.
    const auto again =
        ok("complete_annual_maintenance", Json{{"id", created["id"]}, {"cost", 0.5}, {"notes", ""}}.dump());
    EXPECT_EQ(again["last_completed"], "2024-06-01");
    // Counted from today, not from the due date just set; that would give 2026-06-01.
    EXPECT_EQ(again["next_due"], "2025-06-01");
    EXPECT_EQ(count("maintenance_tasks"), "2");

    // The logged tasks keep no link to the job.
    ok("delete_annual_maintenance", Json{{"id", created["id"]}}.dump());
    EXPECT_EQ(count("annual_maintenance"), "0");
    EXPECT_EQ(count("maintenance_tasks"), "2");
}

// Completing writes to two tables, so it must undo the first write when the second one fails. The
// test forces that failure, then one while the date is worked out, and then shows that a normal
// completion still works.
TEST_F(AnnualTest, AFailedCompletionLeavesBothTablesAsTheyWere) {
    const auto id = job({{"last_completed", "2024-01-01"}})["id"];
    // This job has no last completion, so no due date is worked out and the huge interval is
    // accepted. It only becomes a problem when completing supplies today's date.
    const auto far = job({{"name", "far"}, {"recurrence_interval_days", 3'000'000}})["id"];
    // Joining a null gives null, and group_concat skips nulls, so the far job adds nothing to this
    // text as long as its dates are empty. It would appear if a failed completion left both dates
    // set.
    const auto before =
        query_text("SELECT group_concat(id || last_completed || next_due || updated_at) FROM annual_maintenance");

    // The task's insert fails after the job's update has run.
    exec_sql(
        "CREATE TEMP TRIGGER refuse_tasks BEFORE INSERT ON maintenance_tasks "
        "BEGIN SELECT RAISE(ABORT, 'tasks refused'); END");
    // A later day than the one the job was saved on, so a leftover stamp would differ from the
    // text saved above.
    at(sys_days{2024y / 7 / 1});
    EXPECT_EQ(fail("complete_annual_maintenance", Json{{"id", id}, {"cost", 1}, {"notes", "x"}}.dump()),
              "database error: tasks refused");
    // Removed so that the next failure can only come from the date range, and so that the last
    // completion can log its task.
    exec_sql("DROP TRIGGER refuse_tasks");

    // Today plus the interval is past the year 9999.
    EXPECT_EQ(fail("complete_annual_maintenance", Json{{"id", far}, {"cost", 1}, {"notes", "x"}}.dump()),
              "next due date 3000000 days after 2024-07-01 is outside the years 1 to 9999");

    EXPECT_EQ(query_text("SELECT group_concat(id || last_completed || next_due || updated_at) FROM annual_maintenance"),
              before);
    EXPECT_EQ(count("maintenance_tasks"), "0");
    // The connection is left out of any transaction: the next write commits on its own.
    EXPECT_EQ(ok("complete_annual_maintenance", Json{{"id", id}, {"cost", 1}, {"notes", "x"}}.dump())["next_due"],
              "2025-07-01");
    EXPECT_EQ(count("maintenance_tasks"), "1");
}

// Completed projects go after all open ones, whatever their start: the one started in 2025 is the
// newest of all and still comes fourth. An open project without a start date is the last of the
// open group.
TEST_F(ProjectTest, ListsOpenProjectsNewestStartFirstThenCompletedOnes) {
    EXPECT_EQ(ok("list_maintenance_projects"), Json::array());
    project({{"title", "done, newest start"}, {"start_date", "2025-01-01"}, {"completion_date", "2025-02-01"}});
    project({{"title", "open, no start"}});
    project({{"title", "open 2023"}, {"start_date", "2023-05-01"}});
    // An empty completion date isn't null, so this project counts as completed.
    project({{"title", "done, empty completion"}, {"start_date", "2020-01-01"}, {"completion_date", ""}});
    project({{"title", "open 2024"}, {"start_date", "2024-05-01"}});
    EXPECT_EQ(field_of(ok("list_maintenance_projects"), "title"),
              (Texts{"open 2024", "open 2023", "open, no start", "done, newest start", "done, empty completion"}));
}

TEST_F(ProjectTest, InsertUpdateAndReadBack) {
    at(sys_days{2024y / 2 / 3}, 4h);
    const auto p = project({{"title", "Deck"},
                            {"start_date", "2024-02-01"},
                            {"is_diy", false},
                            {"total_cost", 1500.5},
                            {"hours_spent", 12},
                            {"contractor_name", "Sam"},
                            {"contractor_contact", "555-0100"},
                            {"notes", "cedar"}});
    // The flag must be written as false and not as 0, and the hours sent as 12 must come out as
    // 12.0.
    EXPECT_EQ(ipc::dump_json(p),
              R"({"id":1,"title":"Deck","category":"carpentry","start_date":"2024-02-01","completion_date":null,)"
              R"("is_diy":false,"total_cost":1500.5,"hours_spent":12.0,"contractor_name":"Sam",)"
              R"("contractor_contact":"555-0100","notes":"cedar","task_count":0,"material_count":0,)"
              R"("created_at":"2024-02-03T04:00:00.000Z","updated_at":"2024-02-03T04:00:00.000Z"})");
    // The table holds the flag as a number; true and false exist only in the JSON.
    EXPECT_EQ(query_text("SELECT is_diy FROM maintenance_projects"), "0");
    EXPECT_EQ(ok("get_maintenance_project", R"({"id":1})"), p);
    EXPECT_EQ(ok("list_maintenance_projects"), Json::array({p}));

    at(sys_days{2024y / 2 / 4});
    // The update doesn't name is_diy, so the false from the insert isn't kept and the flag goes
    // back to true.
    const auto updated = project({{"id", 1}, {"title", "Deck"}, {"completion_date", "2024-02-04"}});
    EXPECT_EQ(updated["created_at"], "2024-02-03T04:00:00.000Z");
    EXPECT_EQ(updated["updated_at"], "2024-02-04T00:00:00.000Z");
    EXPECT_EQ(updated["is_diy"], true);

    // Any stored value but 0 reads as done by the household.
    exec_sql("UPDATE maintenance_projects SET is_diy = 5");
    EXPECT_EQ(ok("get_maintenance_project", R"({"id":1})")["is_diy"], true);
}

// Saving under an unknown id fails with a message of its own, unlike tasks, jobs and materials,
// which pass on the database's. Reading or deleting an unknown project answers null.
TEST_F(ProjectTest, AnUnknownIdIsMissingOrNull) {
    EXPECT_EQ(upsert_fails("upsert_maintenance_project", maintenance_project_payload({{"id", 3}})), "project missing");
    EXPECT_EQ(count("maintenance_projects"), "0");
    EXPECT_EQ(ok("get_maintenance_project", R"({"id":3})"), Json());
    EXPECT_EQ(ok("delete_maintenance_project", R"({"id":3})"), Json());
}

TEST_F(ProjectTest, CountsEveryLinkedTaskAndMaterial) {
    const auto a = project({{"title", "a"}, {"start_date", "2024-02-01"}})["id"];
    const auto b = project({{"title", "b"}, {"start_date", "2024-01-01"}})["id"];
    task({{"project_id", a}, {"status", "done"}});
    task({{"project_id", a}, {"status", "deferred"}});
    task({{"project_id", a}});
    // Linked to no project, so it must not add to either count.
    task();
    const auto m = material({{"project_id", a}})["id"];
    // Project "a" started later and is listed first, so the first figure is its own. The done and
    // deferred tasks count along with the open one.
    EXPECT_EQ(field_of(ok("list_maintenance_projects"), "task_count"), (Texts{"3", "0"}));
    EXPECT_EQ(field_of(ok("list_maintenance_projects"), "material_count"), (Texts{"1", "0"}));

    // Moving the material must lower one count and raise the other, so both have to follow the
    // current link.
    material({{"id", m}, {"project_id", b}});
    EXPECT_EQ(field_of(ok("list_maintenance_projects"), "material_count"), (Texts{"0", "1"}));
}

// Tasks and materials outlive their project: the link is cleared, and the title goes null with it
// because it's found through the link. The photo row stays too.
TEST_F(ProjectTest, DeletingAProjectLeavesItsTasksMaterialsAndPhotosWithNoProject) {
    const auto p = project({{"title", "Porch"}})["id"].get<std::int64_t>();
    task({{"title", "Sand"}, {"project_id", p}});
    material({{"name", "Stain"}, {"project_id", p}});
    attach("maintenance_project", p);
    ok("delete_maintenance_project", Json{{"id", p}}.dump());

    const auto tasks = ok("list_maintenance_tasks");
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_TRUE(tasks[0]["project_id"].is_null());
    EXPECT_TRUE(tasks[0]["project_title"].is_null());
    const auto materials = ok("list_maintenance_materials");
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_TRUE(materials[0]["project_id"].is_null());
    EXPECT_TRUE(materials[0]["project_title"].is_null());
    EXPECT_EQ(ok("list_maintenance_tasks_for_project", Json{{"projectId", p}}.dump()), Json::array());
    EXPECT_EQ(count("attachments"), "1");
}

// In byte order capitals come before small letters, so "Zinc screws" stands before "anchors". An
// order that ignored case would put it last.
TEST_F(MaterialTest, ListsByNameInByteOrderAllOrOneProjects) {
    EXPECT_EQ(ok("list_maintenance_materials"), Json::array());
    // No project exists yet, and a filter for one still gives an empty list and not an error.
    EXPECT_EQ(ok("list_maintenance_materials", R"({"projectId":1})"), Json::array());
    const auto p = project({{"title", "Bath"}})["id"];
    const auto empty = project({{"title", "Empty"}})["id"];
    material({{"name", "caulk"}, {"project_id", p}});
    material({{"name", "Zinc screws"}});
    material({{"name", "Anchors"}, {"project_id", p}});
    material({{"name", "anchors"}});
    EXPECT_EQ(field_of(ok("list_maintenance_materials"), "name"),
              (Texts{"Anchors", "Zinc screws", "anchors", "caulk"}));
    // A null project means no filter. It doesn't pick out the materials that have no project.
    EXPECT_EQ(field_of(ok("list_maintenance_materials", R"({"projectId":null})"), "name"),
              (Texts{"Anchors", "Zinc screws", "anchors", "caulk"}));
    EXPECT_EQ(field_of(ok("list_maintenance_materials", Json{{"projectId", p}}.dump()), "name"),
              (Texts{"Anchors", "caulk"}));
    EXPECT_EQ(ok("list_maintenance_materials", Json{{"projectId", empty}}.dump()), Json::array());
}

TEST_F(MaterialTest, InsertUpdateAndTheProjectsCurrentTitle) {
    const auto p = project({{"title", "Bath"}})["id"];
    at(sys_days{2024y / 3 / 1}, 1s);
    const auto m = material({{"name", "Grout"},
                             {"type", "other"},
                             {"brand", "Acme"},
                             {"sku", "G-1"},
                             {"color_or_spec", "Bone"},
                             {"location_used", "Bath"},
                             {"purchase_date", "2024-02-28"},
                             {"vendor", "Hardware store"},
                             {"project_id", p},
                             {"notes", "2 bags"}});
    EXPECT_EQ(ipc::dump_json(m),
              R"({"id":1,"name":"Grout","type":"other","brand":"Acme","sku":"G-1","color_or_spec":"Bone",)"
              R"("location_used":"Bath","purchase_date":"2024-02-28","vendor":"Hardware store","project_id":1,)"
              R"("project_title":"Bath","notes":"2 bags","created_at":"2024-03-01T00:00:01.000Z",)"
              R"("updated_at":"2024-03-01T00:00:01.000Z"})");
    // The material isn't written again after this rename, so the new title can only appear if it's
    // looked up at the time of reading.
    project({{"id", p}, {"title", "Bathroom"}});
    EXPECT_EQ(ok("list_maintenance_materials")[0]["project_title"], "Bathroom");

    at(sys_days{2024y / 3 / 2});
    // Leaving out project_id unlinks the material, as it does for a task.
    const auto updated = material({{"id", m["id"]}, {"name", "Grout"}});
    EXPECT_EQ(updated["created_at"], "2024-03-01T00:00:01.000Z");
    EXPECT_EQ(updated["updated_at"], "2024-03-02T00:00:00.000Z");
    EXPECT_TRUE(updated["project_title"].is_null());
}

// The same rules as for tasks: an unknown id or project fails and leaves no row, and deleting an
// unknown id answers null. The last steps show that deleting a real id does remove its row.
TEST_F(MaterialTest, WritesThatNameNoRowFailAndWriteNothing) {
    EXPECT_EQ(upsert_fails("upsert_maintenance_material", maintenance_material_payload({{"id", 4}})),
              "database error: Query returned no rows");
    EXPECT_EQ(upsert_fails("upsert_maintenance_material", maintenance_material_payload({{"project_id", 4}})),
              "database error: FOREIGN KEY constraint failed");
    EXPECT_EQ(count("maintenance_materials"), "0");
    EXPECT_EQ(ok("delete_maintenance_material", R"({"id":4})"), Json());
    const auto id = material()["id"];
    ok("delete_maintenance_material", Json{{"id", id}}.dump());
    EXPECT_EQ(count("maintenance_materials"), "0");
}

}  // namespace
}  // namespace fennmoor::testing
