/*
 * Checks how the database is opened and brought up to its schema. The first tests use the
 * fixture's application, already started on a fresh data directory, and read what that start left
 * in the history table, app_meta and the day's log. The runner tests call run_migrations on a
 * scratch database with lists cut short, reordered or altered, then compare the history and
 * sqlite_master with what should have been applied. The hash tests at the end tie the checksums
 * pinned here to known SipHash results, so a change in the hash can be told from a change in a
 * script.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app_dir.hpp"
#include "clock.hpp"
#include "db/migrations.hpp"
#include "db/open.hpp"
#include "db/siphash.hpp"
#include "support/core_test.hpp"

namespace fennmoor::testing {
namespace {

using MigrationsTest = CoreTest;

// Returns a vector of its own, so a test can change a script's text, its name or the order without
// touching the list that the other tests read.
std::vector<db::Migration> builtin_copy() { return db::builtin_migrations(); }

// A second start on the same data directory, as a new process would make it.
Result<db::DbHandle> restart(const App& app) {
    // A failure to find the file is passed on as this function's own error, so the caller sees one
    // result for the whole start.
    auto file = database_file(app);
    if (!file) return forward_error(file);
    // Opens a second handle on the file while the fixture's connection stays in use, so later
    // query_text calls see what this start did.
    return db::init(*file);
}

// A file that cannot be opened yields an empty string, so a missing log shows up as a failed
// search for its lines.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The day is taken at the moment of the call and forms the end of the file name, so this finds
// lines logged on that same day.
std::filesystem::path today_log(const std::filesystem::path& data_dir) {
    return data_dir / "logs" / ("fennmoor.log." + ::fennmoor::clock::today_iso());
}

TEST_F(MigrationsTest, FirstStartAppliesAllSevenInOrderAndSeedsAppMeta) {
    std::string history;
    // One query for each version joins the names by version number, so a name stored under the
    // wrong version changes the string.
    for (int v = 1; v <= 7; ++v)
        history += query_text("SELECT name FROM refinery_schema_history WHERE version = " + std::to_string(v)) + ",";
    EXPECT_EQ(history, "init,journal_and_attachments,core_farm,household,planning,maintenance,finance_equipment,");
    // Sorts by time first: a higher version stamped earlier than a lower one would break the
    // sequence. Versions with equal times fall back to their number.
    EXPECT_EQ(query_text("SELECT group_concat(version) FROM (SELECT version FROM refinery_schema_history ORDER BY "
                         "applied_on, version)"),
              "1,2,3,4,5,6,7");
    EXPECT_EQ(query_text("SELECT value FROM app_meta WHERE key = 'app_version'"), "0.1.0");
    // The pattern asks for exactly three fraction digits and a closing Z, the same form as
    // 2025-06-15T10:20:30.456Z.
    EXPECT_EQ(
        query_text("SELECT value GLOB "
                   "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]Z' "
                   "FROM app_meta WHERE key = 'schema_initialized_at'"),
        "1");
    // The history writes its times in another form than app_meta: no zero may stand right before
    // the Z, so a fixed three-digit fraction ending in .120Z would fail here.
    EXPECT_EQ(
        query_text(
            "SELECT applied_on GLOB '*Z' AND applied_on NOT GLOB '*0Z' FROM refinery_schema_history WHERE version = 1"),
        "1");

    const std::string log = read_file(today_log(data_dir()));
    // The level in front and the line break at the end are part of the search, so a message with
    // further words after it does not match.
    EXPECT_NE(log.find(" INFO schema history table is empty, going to apply all migrations\n"), std::string::npos);
    EXPECT_NE(log.find(" INFO applying migration: V1__init\n"), std::string::npos);
    EXPECT_NE(log.find(" INFO applying migration: V7__finance_equipment\n"), std::string::npos);
}

TEST_F(MigrationsTest, PinsTheChecksumsOfTheReleasedScripts) {
    // Released scripts never change: a changed checksum would stop every existing installation.
    const std::vector<std::pair<std::string, std::uint64_t>> pinned = {
        {"V1__init", 5879540547731465288ull},
        {"V2__journal_and_attachments", 11491798382526398296ull},
        {"V3__core_farm", 16479762979798419663ull},
        {"V4__household", 14800711237492903969ull},
        {"V5__planning", 17734987286481868259ull},
        {"V6__maintenance", 3841745794308407614ull},
        {"V7__finance_equipment", 17726456901176586321ull},
    };
    const auto& builtin = db::builtin_migrations();
    // Stops the test when the lists differ in length, since the loop below indexes both with the
    // same i.
    ASSERT_EQ(builtin.size(), pinned.size());
    for (std::size_t i = 0; i < pinned.size(); ++i) {
        EXPECT_EQ(builtin[i].full_name(), pinned[i].first);
        EXPECT_EQ(builtin[i].checksum(), pinned[i].second) << pinned[i].first;
        // Versions start at 1 and the index at 0, hence i + 1. The checksum is compared as decimal
        // text because it may not fit SQLite's signed integers: V2's 11491798382526398296 is above
        // 9223372036854775807.
        EXPECT_EQ(query_text("SELECT checksum FROM refinery_schema_history WHERE version = " + std::to_string(i + 1)),
                  std::to_string(pinned[i].second));
    }
}

TEST_F(MigrationsTest, SecondStartAppliesNothingAndKeepsTheSchemaTime) {
    // Read before the restart, so that a start which writes the time anew is caught by the
    // comparison below.
    const auto initialized = query_text("SELECT value FROM app_meta WHERE key = 'schema_initialized_at'");
    ASSERT_TRUE(restart(app_).has_value());
    EXPECT_EQ(query_text("SELECT COUNT(*) FROM refinery_schema_history"), "7");
    EXPECT_EQ(query_text("SELECT value FROM app_meta WHERE key = 'schema_initialized_at'"), initialized);
    const std::string log = read_file(today_log(data_dir()));
    EXPECT_NE(log.find(" INFO current version: 7\n"), std::string::npos);
    EXPECT_NE(log.find(" INFO no migrations to apply\n"), std::string::npos);
}

// The journal mode is kept in the database file, while the other four belong to a connection and
// must be set each time one is opened. A synchronous value of 1 is NORMAL, the busy timeout is in
// milliseconds, and a negative cache size counts KiB, so -65536 is 64 MiB.
TEST_F(MigrationsTest, ConnectionCarriesThePragmas) {
    EXPECT_EQ(query_text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(query_text("PRAGMA foreign_keys"), "1");
    EXPECT_EQ(query_text("PRAGMA synchronous"), "1");
    EXPECT_EQ(query_text("PRAGMA busy_timeout"), "5000");
    EXPECT_EQ(query_text("PRAGMA cache_size"), "-65536");
}

// A second instance creating the same fresh file holds its write lock while this one switches to
// WAL: SQLite refuses that switch at once rather than through the busy handler, so opening must
// wait for the other instance instead of failing with "database is locked".
TEST(OpeningTheDatabase, SwitchingAFreshFileToWalWaitsForAnotherInstancesWriteLock) {
    TempDir dir;
    const auto file = dir.path() / "fresh.db";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The other instance waits as the program does. Without a busy timeout its COMMIT, meeting the
    // switch's read lock, fails at once and keeps its write lock, so the switch waits out its whole
    // deadline: the test then failed on a loaded machine.
    ASSERT_EQ(sqlite3_busy_timeout(other, 5000), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take no lock until the first
    // statement that needs one.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto conn = db::Connection::open(file);
    ASSERT_TRUE(conn);
    // Starts as an error, so the check below passes only if the thread's COMMIT really succeeded.
    int committed = SQLITE_ERROR;
    // The thread holds a reference to committed and uses the other connection, so this thread must
    // touch neither until the join.
    std::thread release([other, &committed] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        committed = sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    // Runs while the lock is still held for about 300 ms, so success here means that the switch
    // waited.
    auto applied = db::apply_pragmas(*conn);
    // Joins before the checks: a failing ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the whole program.
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(committed, SQLITE_OK);
    ASSERT_TRUE(applied) << applied.error().message();
    EXPECT_EQ(first_text(*conn, "PRAGMA journal_mode"), "wal");
}

// A database of its own, outside the fixture's, migrated by the given list.
class ScratchDatabase {
public:
    ScratchDatabase() : conn_(*db::Connection::open(dir_.path() / "scratch.db")) { (void)db::apply_pragmas(conn_); }
    const db::Connection& conn() const { return conn_; }
    std::string text(const std::string& sql) const { return first_text(conn_, sql); }

private:
    // Declared before conn_, so the directory exists when the database is opened and is removed
    // after the connection has closed.
    TempDir dir_;
    db::Connection conn_;
};

// A view into the built-in list, not a copy. n must not be larger than the list.
std::span<const db::Migration> first(std::size_t n) { return std::span(db::builtin_migrations()).first(n); }

TEST(MigrationRunner, HistoryStoppingAtThreeGetsFourToSevenInOrder) {
    ScratchDatabase scratch;
    ASSERT_TRUE(db::run_migrations(scratch.conn(), first(3)).has_value());
    EXPECT_EQ(scratch.text("SELECT MAX(version) FROM refinery_schema_history"), "3");
    // This table belongs to a later script than the third, so its absence now and its presence at
    // the end show that the second run did the work.
    EXPECT_EQ(scratch.text("SELECT COUNT(*) FROM sqlite_master WHERE name = 'pantry_items'"), "0");

    // The list's own order plays no part.
    auto reversed = builtin_copy();
    std::reverse(reversed.begin(), reversed.end());
    // The full list again contains versions 1 to 3. They match the history and are passed over,
    // and 4 to 7 are applied by number although 7 now stands first.
    ASSERT_TRUE(db::run_migrations(scratch.conn(), reversed).has_value());
    EXPECT_EQ(scratch.text("SELECT group_concat(version) FROM (SELECT version FROM refinery_schema_history ORDER BY "
                           "applied_on, version)"),
              "1,2,3,4,5,6,7");
    EXPECT_EQ(scratch.text("SELECT COUNT(*) FROM sqlite_master WHERE name = 'pantry_items'"), "1");
}

TEST(MigrationRunner, RefusesAHistoryThatDoesNotMatchTheBuiltInScripts) {
    // tamper edits the database after three scripts were applied, scripts supplies the list for
    // the second run, and message is the whole error text expected from it.
    struct Case {
        const char* name;
        std::function<void(const db::Connection&)> tamper;
        std::function<std::vector<db::Migration>()> scripts;
        const char* message;
    };
    // In the case that deletes row 2 the history holds 1 and 3. Script 2 is below the highest
    // applied version, so the run is refused instead of applying it late.
    const Case cases[] = {
        {"a history row for version 8",
         [](const db::Connection& c) {
             (void)c.exec("INSERT INTO refinery_schema_history VALUES (8, 'future', '2030-01-01T00:00:00Z', '1')");
         },
         builtin_copy, "migration error: migration V8__future is missing from the filesystem"},
        {"one character of a script changed", [](const db::Connection&) {},
         [] {
             auto m = builtin_copy();
             // A trailing space leaves the meaning of the SQL alone but changes the checksum,
             // which is enough to refuse the script.
             m[1].sql += " ";
             return m;
         },
         "migration error: applied migration V2__journal_and_attachments is different than filesystem one "
         "V2__journal_and_attachments"},
        {"a script renamed", [](const db::Connection&) {},
         [] {
             auto m = builtin_copy();
             // Number and text stay the same; the name alone makes the difference, as it is part
             // of the hashed bytes too.
             m[2].name = "garden";
             return m;
         },
         "migration error: applied migration V3__core_farm is different than filesystem one V3__garden"},
        {"a built-in script below the highest version missing from the history",
         [](const db::Connection& c) { (void)c.exec("DELETE FROM refinery_schema_history WHERE version = 2"); },
         builtin_copy, "migration error: migration V2__journal_and_attachments is missing from the filesystem"},
        {"a checksum that is not a number",
         [](const db::Connection& c) {
             (void)c.exec("UPDATE refinery_schema_history SET checksum = 'x1' WHERE version = 1");
         },
         builtin_copy, "migration error: applied migration V1 has a checksum that is not an unsigned 64-bit number"},
        {"an applied_on that is not RFC 3339",
         [](const db::Connection& c) {
             (void)c.exec("UPDATE refinery_schema_history SET applied_on = 'yesterday' WHERE version = 1");
         },
         builtin_copy, "migration error: applied migration V1 has an applied_on time that is not RFC 3339"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case, so one case's tampering cannot reach the next.
        ScratchDatabase scratch;
        // Stopping at three leaves four scripts pending. A runner that applied them before
        // checking the history would change the object count compared below.
        ASSERT_TRUE(db::run_migrations(scratch.conn(), first(3)).has_value());
        c.tamper(scratch.conn());
        // Counted after the tampering, so a difference can come only from the second run.
        const auto before = scratch.text("SELECT COUNT(*) FROM sqlite_master");
        auto r = db::run_migrations(scratch.conn(), c.scripts());
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), c.message);
        EXPECT_EQ(scratch.text("SELECT COUNT(*) FROM sqlite_master"), before) << "nothing may be applied";
    }
}

TEST(MigrationRunner, AFailingScriptIsRolledBackWholeAndEarlierOnesStay) {
    ScratchDatabase scratch;
    // Both calls to first view the same list, so the two iterators form one range.
    auto scripts = std::vector<db::Migration>(first(2).begin(), first(2).end());
    // The first two statements are valid and the third breaks off, so the script fails after it
    // has already created a table and a row.
    scripts.push_back(
        {3, "broken", "CREATE TABLE half_done (x INTEGER); INSERT INTO half_done VALUES (1); CREATE TABLE oops ("});
    auto r = db::run_migrations(scratch.conn(), scripts);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().message(), "migration error: `error applying update`, `incomplete input`");
    EXPECT_EQ(scratch.text("SELECT group_concat(version) FROM refinery_schema_history"), "1,2");
    // The table made by the statement that succeeded is gone too, while the scripts before it keep
    // their history rows and tables.
    EXPECT_EQ(scratch.text("SELECT COUNT(*) FROM sqlite_master WHERE name = 'half_done'"), "0");
    EXPECT_EQ(scratch.text("SELECT COUNT(*) FROM sqlite_master WHERE name = 'journal_entries'"), "1");

    // The next start tries it again.
    scripts.back().sql = "CREATE TABLE half_done (x INTEGER);";
    // The failed attempt left no history row, so version 3 may come back with a different text and
    // is not compared with the broken one.
    ASSERT_TRUE(db::run_migrations(scratch.conn(), scripts).has_value());
    EXPECT_EQ(scratch.text("SELECT group_concat(version) FROM refinery_schema_history"), "1,2,3");
}

// Each column is listed as name, type and its place in the primary key, where 0 means not part of
// it. The tampering case for version 8 inserts four values without naming columns, so it relies on
// this order as well.
TEST(MigrationRunner, HistoryTableHasExactlyItsFourColumns) {
    ScratchDatabase scratch;
    ASSERT_TRUE(db::run_migrations(scratch.conn(), first(1)).has_value());
    EXPECT_EQ(scratch.text("SELECT group_concat(name || ' ' || type || ' ' || pk, ', ') FROM "
                           "pragma_table_info('refinery_schema_history')"),
              "version INT4 1, name VARCHAR(255) 0, applied_on VARCHAR(255) 0, checksum VARCHAR(255) 0");
}

TEST(SipHash, MatchesThePublishedSipHash24Vectors) {
    // Key 00..0f; messages 00, 00 01, ... as in the SipHash paper's test vectors.
    const std::uint64_t k0 = 0x0706050403020100ull, k1 = 0x0f0e0d0c0b0a0908ull;
    std::string message;
    // Fills in the bytes 00 to 0e, 15 in all: one full block of eight and a tail of seven, which
    // exercises both parts of the hash.
    for (int i = 0; i < 15; ++i) message += static_cast<char>(i);
    EXPECT_EQ(db::siphash(2, 4, k0, k1, ""), 0x726fdb47dd0e0e31ull);
    // The length is given explicitly because a string built from the literal alone would end at
    // its zero byte and be empty.
    EXPECT_EQ(db::siphash(2, 4, k0, k1, std::string(1, '\0')), 0x74f839c593dc67fdull);
    EXPECT_EQ(db::siphash(2, 4, k0, k1, message), 0xa129ca6149be45e5ull);
}

TEST(SipHash, SipHash13WithTheZeroKeyMatchesAnIndependentImplementation) {
    // Computed with another language's standard SipHash-1-3 hasher (zero key) over the same bytes
    // the history checksum uses: "init", 0xFF, 1 as i32 LE, the script, 0xFF.
    const auto& v1 = db::builtin_migrations().front();
    std::string bytes = "init\xff";
    // The explicit length keeps the three zero bytes; without it the text would stop after 01.
    bytes += std::string("\x01\x00\x00\x00", 4);
    bytes += v1.sql + "\xff";
    // The same number as pinned for V1__init above, so the bytes put together here are the ones
    // the checksum covers.
    EXPECT_EQ(db::siphash13(bytes), 5879540547731465288ull);
}

}  // namespace
}  // namespace fennmoor::testing
