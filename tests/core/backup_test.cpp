/*
 * Runs the backup commands through the app's command interface against a real database on disk,
 * then judges the outcome by the reply, the folder tree and the copy's contents. The fixture pins
 * the clock and the local zone, which together decide the file names, so expected names can be
 * written out in full. Finished copies are opened through a separate SQLite connection, so what is
 * checked is the file itself and not the app's view of it. The stored backup folder is state
 * shared between calls: a successful backup sets it, and a later call without a folder reads it.
 */
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "clock.hpp"
#include "support/core_test.hpp"
#include "support/local_zone.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A connection of its own to a database file, as another program would open it.
class OtherConnection {
public:
    // The flags leave out SQLITE_OPEN_CREATE, so a backup that was not written cannot appear as a
    // new empty database. The open result is not checked here; a failed open shows in the
    // statements that follow.
    explicit OtherConnection(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &conn_, SQLITE_OPEN_READWRITE, nullptr);
    }
    // sqlite3_close refuses while a statement is still open, which is why text() finalizes its
    // statement before returning.
    ~OtherConnection() { sqlite3_close(conn_); }
    // A copied object would close the same handle twice.
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;
    // ASSERT_EQ needs a function returning void, and on failure it leaves only this function; the
    // calling test goes on.
    void exec(const std::string& sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(conn_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    }
    // Returns the first column of the first row as text. A statement that does not compile yields
    // SQLite's message instead, so a failed comparison prints the reason. The column must not be
    // NULL, because its pointer goes straight into a string.
    std::string text(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(conn_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return sqlite3_errmsg(conn_);
        // The text belongs to the statement, so it is copied into a string before sqlite3_finalize
        // frees it.
        std::string out =
            sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "no row";
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* conn_ = nullptr;
};

// Lists everything below the folder by relative path, with a slash after directories. Iteration
// order is unspecified, hence the sort. An empty folder gives an empty list, while a missing one
// throws, so comparing with an empty list also proves that the folder exists.
std::vector<std::string> tree_of(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(fs::relative(entry.path(), folder).string() + (entry.is_directory() ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
}

class BackupTest : public CoreTest {
protected:
    // The clock is fixed after the base set-up, so the base set-up does not run at this pinned
    // time.
    void SetUp() override {
        CoreTest::SetUp();
        // 09:30 UTC on 6 March is 23:30 on 5 March ten hours west of Greenwich.
        clock::set_fixed_now(sys_days{2026y / 3 / 6} + 9h + 30min);
    }
    // The fixed time is not held in the fixture, so it has to be cleared here or it would carry
    // over into later tests.
    void TearDown() override { clock::set_fixed_now(std::nullopt); }

    fs::path target() const { return base() / "backups"; }
    ipc::Json backup_to(const fs::path& folder) {
        return ok("run_backup", ipc::Json{{"folder", folder.string()}}.dump());
    }
    // Takes a plain string so that relative names and names with an embedded NUL go into the JSON
    // as they are.
    std::string backup_failure(const std::string& folder) {
        return fail("run_backup", ipc::Json{{"folder", folder}}.dump());
    }
    void journal(const std::string& date, const std::string& text) {
        ok("upsert_journal_entry", payload_args(journal_entry_payload({{"entry_date", date}, {"text", text}})));
    }

    // In a POSIX TZ string the part in angle brackets is only the zone's name, and a positive
    // offset means west of Greenwich, so this is UTC-10.
    LocalZone zone_{"<-10>10"};
};

TEST_F(BackupTest, TheFolderIsNoneUntilSetAndIsStoredAsGiven) {
    EXPECT_EQ(ok("get_backup_folder"), nullptr);
    // The padded value shows that nothing is trimmed or looked up on disk, and the empty one that
    // it is stored as a value and does not turn back into null.
    for (const char* folder : {"/media/usb/backups", "  not checked  ", ""}) {
        EXPECT_EQ(ok("set_backup_folder", ipc::Json{{"folder", folder}}.dump()), nullptr);
        EXPECT_EQ(ok("get_backup_folder"), folder);
    }
    // Three settings leave one row, so a new folder replaces the old one.
    EXPECT_EQ(query_text("SELECT count(*) FROM app_meta WHERE key = 'backup_folder'"), "1");
}

TEST_F(BackupTest, ABackupToAFolderNamesItsFilesByTheLocalTimeAndMakesThatFolderTheStoredOne) {
    journal("2026-03-05", "a day's work");
    // Neither this folder nor its parent exists yet, so the backup has to create both.
    const auto result = backup_to(target() / "nested");
    const auto copy = target() / "nested" / "fennmoor-2026-03-05-2330.db";
    EXPECT_EQ(result["backup_path"], copy.string());
    // With nothing to copy the reply gives null here, although an empty attachments folder is
    // still made, as the tree below shows.
    EXPECT_EQ(result["attachments_backup_path"], nullptr);
    EXPECT_EQ(result["db_size_bytes"], fs::file_size(copy));
    EXPECT_EQ(result["attachments_copied"], 0);
    // The reply's timestamp stays in UTC even though the file names use local time, so the two
    // show different days here.
    EXPECT_EQ(result["timestamp"], "2026-03-06T09:30:00.000Z");
    std::vector<std::string> keys;
    // Keys are gathered in iteration order, so the order of the reply's fields is checked too,
    // which lookups by key would miss.
    for (auto& [k, v] : result.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"backup_path", "attachments_backup_path", "db_size_bytes",
                                              "attachments_copied", "timestamp"}));
    EXPECT_EQ(ok("get_backup_folder"), (target() / "nested").string());
    // One whole database file and the empty attachments copy; no side files, no part left.
    EXPECT_EQ(tree_of(target() / "nested"),
              (std::vector<std::string>{"attachments-2026-03-05-2330/", "fennmoor-2026-03-05-2330.db"}));

    // Without a folder the stored one is used.
    clock::set_fixed_now(sys_days{2026y / 3 / 6} + 9h + 31min);
    // An explicit null and an absent folder both fall back to the stored one. These two calls
    // share the minute 23:31, so the second takes the suffix -2.
    EXPECT_EQ(ok("run_backup", R"({"folder":null})")["backup_path"],
              (target() / "nested" / "fennmoor-2026-03-05-2331.db").string());
    EXPECT_EQ(ok("run_backup", R"({})")["backup_path"],
              (target() / "nested" / "fennmoor-2026-03-05-2331-2.db").string());
}

// A name is free only when both the database file and the attachments folder with that stem are
// absent. The first backup takes the bare stem and the second takes -2; the third finds -3 used by
// a file and -4 by a folder, so it takes -5.
TEST_F(BackupTest, ABackupInTheSameMinuteAsAnEarlierOneTakesTheNextFreeNameAndReplacesNothing) {
    fs::create_directories(data_dir() / "attachments" / "journal_entry");
    // The unnamed stream is destroyed at the end of the statement, so the bytes are in the file
    // before the backup reads it.
    std::ofstream(data_dir() / "attachments" / "journal_entry" / "a.jpg") << "jpeg";
    journal("2026-03-01", "first");
    const auto first = backup_to(target());
    journal("2026-03-02", "second");
    const auto second = backup_to(target());
    // Names left by something else: a copy without its folder, a folder without its copy.
    std::ofstream(target() / "fennmoor-2026-03-05-2330-3.db") << "kept";
    fs::create_directory(target() / "attachments-2026-03-05-2330-4");
    const auto third = backup_to(target());

    const struct {
        // Refers to the replies above, which outlive the table. The entries column is the journal
        // count at the time of each backup: one, then two, and still two for the third.
        const ipc::Json& result;
        const char* stem;
        const char* entries;
    } cases[] = {
        {first, "2026-03-05-2330", "1"},
        {second, "2026-03-05-2330-2", "2"},
        {third, "2026-03-05-2330-5", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        EXPECT_EQ(c.result["backup_path"], (target() / ("fennmoor-" + std::string(c.stem) + ".db")).string());
        EXPECT_EQ(c.result["attachments_backup_path"], (target() / ("attachments-" + std::string(c.stem))).string());
        EXPECT_EQ(c.result["attachments_copied"], 1);
        OtherConnection copy(c.result["backup_path"].get<std::string>());
        EXPECT_EQ(copy.text("SELECT count(*) FROM journal_entries"), c.entries);
    }
    std::ifstream left(target() / "fennmoor-2026-03-05-2330-3.db");
    std::string content;
    left >> content;
    EXPECT_EQ(content, "kept");
    EXPECT_EQ(tree_of(target() / "attachments-2026-03-05-2330-4"), std::vector<std::string>{});
}

// Files that grow past the process's file-size limit fail to grow (SIGXFSZ ignored), even for root.
class FileSizeLimit {
public:
    // Without ignoring SIGXFSZ, the first write past the limit would kill the test process instead
    // of failing with an error. The old limits are read first so that the destructor can put them
    // back.
    explicit FileSizeLimit(rlim_t bytes) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        // Only the soft limit is lowered. A process may raise that again up to the hard limit
        // without privileges, which the destructor relies on.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &before_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
};

// SQLite's printf repeats a character when %c is given a precision, so 2000 rows of 2000
// characters make about 4,000,000 bytes of notes.
TEST_F(BackupTest, ABackupWhoseCopyFailsLeavesItsNamesFree) {
    // About 4 MB of database, and an attachment larger than it.
    exec_sql(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO freezer_items (cut, source, notes) SELECT 'Jar ' || i, 'farmer', printf('%.2000c', 'a') FROM n");
    // Moves the write-ahead log into the main file, so that the size read next is that of the
    // whole database. The limits below are computed from it and would be too low otherwise.
    exec_sql("PRAGMA wal_checkpoint(TRUNCATE)");
    const auto live_size = fs::file_size(data_dir() / "fennmoor.db");
    fs::create_directories(data_dir() / "attachments" / "journal_entry");
    std::ofstream(data_dir() / "attachments" / "journal_entry" / "small.txt") << "small";
    std::ofstream(data_dir() / "attachments" / "journal_entry" / "large.bin")
        << std::string(live_size + (2 << 20), 'x');
    // Half the database size stops the first copy midway. One MiB above that size lets the
    // database through but stops the large attachment, which is two MiB above it.
    const struct {
        const char* what;
        rlim_t limit;
        const char* message;
    } cases[] = {
        {"the database copy", live_size / 2, "io error: disk I/O error"},
        {"the attachments copy", live_size + (1 << 20), "io error: File too large (os error 27)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message;
        {
            // The limit covers the whole process, so it is held for the backup alone and lifted
            // before any result is checked or reported.
            FileSizeLimit limit(c.limit);
            message = backup_failure(target().string());
        }
        EXPECT_EQ(message, c.message);
        // Neither final names nor any temporary of its own.
        EXPECT_EQ(tree_of(target()), std::vector<std::string>{});
    }
    // The bare stem without a suffix shows that two failed attempts in the same minute used up no
    // name.
    EXPECT_EQ(backup_to(target())["backup_path"], (target() / "fennmoor-2026-03-05-2330.db").string());
}

TEST_F(BackupTest, TargetsThatAreNotAFolderOutsideTheDataDirectoryAreRefusedAndNothingIsWritten) {
    // A folder that was never set and one stored as an empty string give the same message.
    EXPECT_EQ(fail("run_backup"), "no backup folder specified — pick a folder from Settings");
    ok("set_backup_folder", R"({"folder":""})");
    EXPECT_EQ(fail("run_backup"), "no backup folder specified — pick a folder from Settings");
    std::ofstream(base() / "plain-file") << "x";
    const struct {
        std::string folder;
        std::string message;
    } cases[] = {
        {(base() / "plain-file").string(), "backup target is not a directory: " + (base() / "plain-file").string()},
        {"backups", "backup target is not an absolute path: backups"},
        {data_dir().string(), "backup target is inside the data directory: " + data_dir().string()},
        {(data_dir() / "backups").string(),
         "backup target is inside the data directory: " + (data_dir() / "backups").string()},
        {(data_dir() / "attachments" / ".." / "x").string(),
         "backup target is inside the data directory: " + (data_dir() / "attachments" / ".." / "x").string()},
    };
    for (const auto& c : cases) EXPECT_EQ(backup_failure(c.folder), c.message) << c.folder;
    // The path through ".." resolves to x inside the data directory, so a check on the unresolved
    // parts alone would not be enough; neither refused folder may have been created.
    EXPECT_FALSE(fs::exists(data_dir() / "backups"));
    EXPECT_FALSE(fs::exists(data_dir() / "x"));
    // The refused folders did not replace the stored value, which is still the empty string set
    // above.
    EXPECT_EQ(ok("get_backup_folder"), "");
    // A folder beside the data directory whose name begins with the data directory's is outside it.
    const auto beside = data_dir().string() + "-backups";
    // Comparing the two paths as plain text prefixes would wrongly refuse this one; the comparison
    // has to respect whole path components.
    EXPECT_EQ(backup_to(beside)["attachments_copied"], 0);
}

TEST_F(BackupTest, ADeviceAFifoOrANulTruncatedNameIsRefusedAndNothingIsWritten) {
    const auto fifo = base() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(target());
    const std::string not_found = "io error: No such file or directory (os error 2)";
    // The NUL names are built with an explicit length, since a string made from the bare literal
    // would end at its first character: one NUL plus ten characters gives 11, and one plus three
    // gives 4.
    const struct {
        const char* what;
        std::string folder;
        std::string message;
    } cases[] = {
        {"a device", "/dev/null", "backup target is not a directory: /dev/null"},
        {"a FIFO", fifo.string(), "backup target is not a directory: " + fifo.string()},
        // Cut at its NUL, this name is the data directory itself.
        {"a name that the NUL would cut to the data directory", data_dir().string() + std::string("\0-elsewhere", 11),
         not_found},
        {"a name that the NUL would cut to another folder", target().string() + std::string("\0.db", 4), not_found},
    };
    for (const auto& c : cases) EXPECT_EQ(backup_failure(c.folder), c.message) << c.what;
    EXPECT_TRUE(tree_of(target()).empty());
    // The live database's own file lies here too, so the search is for the start of a dated backup
    // name, which that file does not match.
    for (const auto& entry : fs::directory_iterator(data_dir())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("fennmoor-20")) << entry.path();
    }
    EXPECT_EQ(ok("get_backup_folder"), nullptr);
}

TEST_F(BackupTest, AttachmentsAreCopiedWithTheirSubFoldersRegularFilesOnly) {
    const auto attachments = data_dir() / "attachments";
    fs::create_directories(attachments / "journal_entry");
    fs::create_directories(attachments / "maintenance_task" / "deeper");
    std::ofstream(attachments / "journal_entry" / "a.jpg") << "jpeg";
    std::ofstream(attachments / "journal_entry" / "a_thumb.jpg") << "thumb";
    std::ofstream(attachments / "maintenance_task" / "deeper" / "b.png") << "png";
    // Both links point at content that is also copied directly. Following the file link would
    // raise the count from three to four, and following the folder link would repeat the journal
    // files.
    fs::create_symlink(attachments / "journal_entry" / "a.jpg", attachments / "journal_entry" / "link.jpg");
    fs::create_directory_symlink(attachments / "journal_entry", attachments / "linked_folder");

    const auto result = backup_to(target());
    const auto copy = target() / "attachments-2026-03-05-2330";
    EXPECT_EQ(result["attachments_backup_path"], copy.string());
    EXPECT_EQ(result["attachments_copied"], 3);
    EXPECT_EQ(tree_of(copy), (std::vector<std::string>{"journal_entry/", "journal_entry/a.jpg",
                                                       "journal_entry/a_thumb.jpg", "maintenance_task/",
                                                       "maintenance_task/deeper/", "maintenance_task/deeper/b.png"}));
    std::ifstream in(copy / "maintenance_task" / "deeper" / "b.png");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "png");
}

TEST_F(BackupTest, TheCopyHoldsEveryCommittedRowWhileAnotherReaderKeepsAnOldSnapshot) {
    journal("2026-01-01", "before the reader");
    OtherConnection reader(data_dir() / "fennmoor.db");
    reader.exec("BEGIN");
    // BEGIN alone takes no snapshot in SQLite; the first read does. This query is therefore what
    // pins the reader's view, and it has to come before the writes.
    EXPECT_EQ(reader.text("SELECT count(*) FROM journal_entries"), "1");
    // Written while the reader holds its snapshot: no checkpoint can move these into the main
    // file until the reader lets go, so only a copy that reads the log holds them.
    for (int day = 1; day <= 28; ++day) {
        // Pads the day to two digits, so day 7 becomes 2026-02-07.
        journal("2026-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day), "row " + std::to_string(day));
    }
    exec_sql("INSERT INTO pantry_items (name, category) VALUES ('Beans', 'dry'), ('Rice', 'dry')");
    // Far more pages than one gathered write of the copy holds.
    exec_sql(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
        "INSERT INTO freezer_items (cut, source, notes) SELECT 'Jar ' || i, 'farmer', printf('%.2000c', 'n') FROM n");

    const auto result = backup_to(target());
    // Still one entry, so the reader's snapshot was in force for the whole backup.
    EXPECT_EQ(reader.text("SELECT count(*) FROM journal_entries"), "1");
    reader.exec("COMMIT");

    OtherConnection copy(result["backup_path"].get<std::string>());
    EXPECT_EQ(copy.text("PRAGMA integrity_check"), "ok");
    // The copy is in rollback-journal mode, so it can be opened on its own without a log file
    // beside it.
    EXPECT_EQ(copy.text("PRAGMA journal_mode"), "delete");
    EXPECT_EQ(copy.text("SELECT count(*) FROM journal_entries"), "29");
    // The entry written before the reader has no such word, so the index matches 28 of the 29
    // entries.
    EXPECT_EQ(copy.text("SELECT count(*) FROM journal_entries_fts WHERE journal_entries_fts MATCH 'row'"), "28");
    EXPECT_EQ(copy.text("SELECT group_concat(name) FROM pantry_items"), "Beans,Rice");
    EXPECT_EQ(copy.text("SELECT count(*) || ' ' || sum(length(notes)) FROM freezer_items"), "400 800000");
}

TEST_F(BackupTest, ACopyOfManyStepsIsWholeAndTheNextCopyHoldsWhatAnotherProgramWroteAndCheckpointedBetween) {
    // About 8 MB: the copy is read and written in several steps of 4 MiB and many reads of 256 KiB.
    exec_sql(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
        "INSERT INTO freezer_items (cut, source, notes) SELECT 'Jar ' || i, 'farmer', printf('%.2000c', 'a') FROM n");
    const auto first = backup_to(target())["backup_path"].get<std::string>();
    {
        OtherConnection copy(first);
        EXPECT_EQ(copy.text("PRAGMA integrity_check"), "ok");
        // A comparison counts as 1 when true, so the sum is the number of rows whose notes came
        // through intact.
        EXPECT_EQ(copy.text("SELECT count(*) || ' ' || sum(notes = printf('%.2000c', 'a')) FROM freezer_items"),
                  "4000 4000");
    }

    // Every page of the table changes and lands in the main file through the other program's
    // checkpoint, so nothing the first copy read of that file may serve the second.
    OtherConnection other(data_dir() / "fennmoor.db");
    other.exec("UPDATE freezer_items SET notes = printf('%.2000c', 'b')");
    other.exec("INSERT INTO freezer_items (cut, source) VALUES ('Late jar', 'farmer')");
    EXPECT_EQ(other.text("PRAGMA wal_checkpoint(TRUNCATE)"), "0");
    clock::set_fixed_now(sys_days{2026y / 3 / 6} + 9h + 31min);
    const auto second = backup_to(target())["backup_path"].get<std::string>();
    ASSERT_NE(second, first);
    OtherConnection copy(second);
    EXPECT_EQ(copy.text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(copy.text("PRAGMA journal_mode"), "delete");
    // The late jar has no such notes, so 4001 rows give 4000 matches.
    EXPECT_EQ(copy.text("SELECT count(*) || ' ' || sum(notes = printf('%.2000c', 'b')) FROM freezer_items"),
              "4001 4000");
    EXPECT_EQ(tree_of(target()),
              (std::vector<std::string>{"attachments-2026-03-05-2330/", "attachments-2026-03-05-2331/",
                                        "fennmoor-2026-03-05-2330.db", "fennmoor-2026-03-05-2331.db"}));
}

TEST_F(BackupTest, TheConnectionReadsAsBeforeOnceABackupHasReadItsPagesInPlace) {
    exec_sql(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "INSERT INTO freezer_items (cut, source, notes) SELECT 'Jar ' || i, 'farmer', printf('%.3000c', 'c') FROM n");
    backup_to(target());
    // A size of 0 means memory-mapped reading is off on the app's own connection after the backup.
    EXPECT_EQ(query_text("PRAGMA mmap_size"), "0");
    // Half of the 300 rows are rewritten through the same connection, so stale pages would show up
    // as a count other than 150.
    exec_sql("UPDATE freezer_items SET notes = printf('%.3000c', 'd') WHERE id % 2 = 0");
    EXPECT_EQ(query_text("SELECT count(*) || ' ' || sum(notes = printf('%.3000c', 'd')) FROM freezer_items"),
              "300 150");
    EXPECT_EQ(query_text("PRAGMA integrity_check"), "ok");
}

TEST_F(BackupTest, ADatabaseRestoredFromABackupFindsEveryRecord) {
    journal("2026-03-01", "planted garlic");
    exec_sql("INSERT INTO crops (name, variety) VALUES ('Garlic', 'Music')");
    exec_sql("INSERT INTO pantry_items (name, category) VALUES ('Garlic powder', 'spice')");
    exec_sql("INSERT INTO barter_exchanges (date, counterparty, given_item) VALUES ('2026-02-01', 'Ada', 'garlic')");
    exec_sql(
        "INSERT INTO maintenance_tasks (title, category, description) VALUES ('Dry garlic', 'other', 'garlic racks')");
    ok("update_farm_profile", R"({"payload":{"farm_name":"Hill Farm"}})");
    const auto before = ok("global_search", R"({"query":"garlic"})");
    // One hit for each kind of record written above: journal entry, crop, pantry item, barter
    // exchange and maintenance task.
    ASSERT_EQ(before["hits"].size(), 5u);
    const auto copy = fs::path(backup_to(target())["backup_path"].get<std::string>());

    // Declared before the app so that it is destroyed after it, when the restored database is no
    // longer in use.
    TempDir restored;
    fs::create_directories(restored.path() / kIdentifier);
    fs::copy_file(copy, restored.path() / kIdentifier / "fennmoor.db");
    App app;
    const auto folder = restored.path();
    app.app_data_folder = [folder] { return std::optional<fs::path>(folder); };
    ASSERT_TRUE(setup(app).has_value());
    // Sends commands to the second app through the fixture's command table, since the fixture's
    // own helpers do not take an app.
    auto reply = [&](std::string_view name, std::string_view body) {
        auto answer = ipc::answer(table_, app, name, body);
        EXPECT_TRUE(answer.ok) << answer.json;
        return ipc::parse_json(answer.json).value_or(ipc::Json());
    };
    EXPECT_EQ(reply("global_search", R"({"query":"garlic"})"), before);
    EXPECT_EQ(reply("get_journal_entry_by_date", R"({"date":"2026-03-01"})")["text"], "planted garlic");
    EXPECT_EQ(reply("get_farm_profile", "{}")["farm_name"], "Hill Farm");
    // The copy itself already names the folder it was written to.
    EXPECT_EQ(reply("get_backup_folder", "{}"), target().string());
}

}  // namespace
}  // namespace fennmoor::testing
