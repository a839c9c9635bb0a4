// Writes that meet a database that will not take them: another instance holding the write lock
// past the busy timeout, and a write that fails part-way. Each must come to the page as an error,
// and every record written before must stay readable.
#include <sqlite3.h>

#include <string>

#include "support/core_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;

class DatabaseFaultsTest : public CoreTest {
protected:
    void journal(const std::string& date, const std::string& text) {
        ok("upsert_journal_entry", payload_args(journal_entry_payload({{"entry_date", date}, {"text", text}})));
    }
    static Json transaction(const std::string& description) {
        return financial_transaction_payload(
            {{"date", "2025-03-01"}, {"amount", 12.5}, {"category", "supplies"}, {"description", description}});
    }
};

// A second process's connection that holds the write lock until it goes.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &conn_, SQLITE_OPEN_READWRITE, nullptr);
        ok_ = sqlite3_exec(conn_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLockHolder() {
        sqlite3_exec(conn_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(conn_);
    }
    bool holding() const { return ok_; }

private:
    sqlite3* conn_ = nullptr;
    bool ok_ = false;
};

TEST_F(DatabaseFaultsTest, AWriteWaitingPastTheBusyTimeoutIsAnErrorAndStoresNothing) {
    journal("2025-03-01", "before the other instance");
    {
        WriteLockHolder other(data_dir() / "fennmoor.db");
        ASSERT_TRUE(other.holding());
        EXPECT_EQ(fail("upsert_journal_entry",
                       payload_args(journal_entry_payload({{"entry_date", "2025-03-02"}, {"text", "waits"}}))),
                  "database error: database is locked");
        EXPECT_EQ(fail("bulk_insert_financial_transactions", Json{{"items", {transaction("waits")}}}.dump()),
                  "database error: database is locked");
    }
    EXPECT_EQ(query_text("SELECT group_concat(entry_date) FROM journal_entries"), "2025-03-01");
    EXPECT_EQ(query_text("SELECT COUNT(*) FROM financial_transactions"), "0");
    // Once the other instance lets go, the same write goes through.
    journal("2025-03-02", "after");
    EXPECT_EQ(query_text("SELECT COUNT(*) FROM journal_entries"), "2");
}

struct PartWayFailure {
    const char* what;
    const char* trigger;  // raises at some row of the write
    const char* command;
    Json args;
    const char* error;
};

TEST_F(DatabaseFaultsTest, AWriteFailingPartWayIsAnErrorAndEarlierRecordsStayReadable) {
    const PartWayFailure cases[] = {
        {"one journal entry",
         "CREATE TRIGGER refuse BEFORE INSERT ON journal_entries BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
         "upsert_journal_entry",
         {{"payload", journal_entry_payload({{"entry_date", "2025-04-01"}, {"text", "lost"}, {"tags", {"x"}}})}},
         "database error: disk is full"},
        {"the third row of a bulk import",
         "CREATE TRIGGER refuse BEFORE INSERT ON financial_transactions WHEN NEW.description = 'third' "
         "BEGIN SELECT RAISE(ABORT, 'disk is full'); END",
         "bulk_insert_financial_transactions",
         {{"items", {transaction("first"), transaction("second"), transaction("third"), transaction("fourth")}}},
         "database error: disk is full"},
    };
    journal("2025-03-01", "written before");
    ok("bulk_insert_financial_transactions", Json{{"items", {transaction("kept")}}}.dump());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec_sql(c.trigger);
        EXPECT_EQ(fail(c.command, c.args.dump()), c.error);
        exec_sql("DROP TRIGGER refuse");

        EXPECT_EQ(ok("get_journal_entry_by_date", R"({"date":"2025-03-01"})")["text"], "written before");
        EXPECT_EQ(query_text("SELECT group_concat(entry_date) FROM journal_entries"), "2025-03-01");
        EXPECT_EQ(query_text("SELECT group_concat(description) FROM financial_transactions"), "kept");
        EXPECT_EQ(ok("search_journal", R"({"query":"before","limit":10})").size(), 1u);
        EXPECT_EQ(query_text("PRAGMA integrity_check"), "ok");
        exec_sql("INSERT INTO journal_entries_fts(journal_entries_fts) VALUES('integrity-check')");
    }
}

// A write refused at its end (a task naming a project that another window deleted) on a table
// with a full-text index used to leave this connection reading its old snapshot: once another
// instance wrote, the next write here failed at once with "database is locked".
TEST_F(DatabaseFaultsTest, AWriteRefusedByAMissingProjectLeavesTheNextWriteAfterAnotherInstanceFree) {
    const Json task = maintenance_task_payload(
        {{"title", "Fix the gate"}, {"category", "carpentry"}, {"opened_at", "2025-03-01"}, {"project_id", 999}});
    EXPECT_EQ(fail("upsert_maintenance_task", payload_args(task)), "database error: FOREIGN KEY constraint failed");

    sqlite3* other = nullptr;
    sqlite3_open_v2((data_dir() / "fennmoor.db").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
    EXPECT_EQ(
        sqlite3_exec(other, "INSERT INTO maintenance_projects (title, category) VALUES ('Barn roof', 'carpentry')",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(other);

    journal("2025-03-02", "after the other instance");
    EXPECT_EQ(ok("list_maintenance_projects").size(), 1u);
}

}  // namespace
}  // namespace fennmoor::testing
