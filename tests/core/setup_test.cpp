/*
 * Checks application start-up. The app gets its base folder from a function it holds, so a test
 * can point it at a temporary directory, run setup and inspect the directories, log lines and
 * database left behind, or the exact error text. Further tests cover how the base folder is found
 * from the environment, how error values read as text, and how the app-info command and the
 * database wrapper report failures.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app.hpp"
#include "app_dir.hpp"
#include "clock.hpp"
#include "error.hpp"
#include "log/logging.hpp"
#include "support/core_test.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {
namespace {

// The lambda holds its own copy of the folder, so it stays valid after the argument is gone. An
// empty optional stands for a platform that can name no folder.
App app_in(const std::optional<std::filesystem::path>& folder) {
    App app;
    app.app_data_folder = [folder] { return folder; };
    return app;
}

TEST(Setup, FirstStartCreatesDataDirectoryLogsAndDatabaseButNotAttachments) {
    TempDir tmp;
    // Neither nested nor share exists yet, so setup has to create the missing parents too.
    App app = app_in(tmp.path() / "nested" / "share");
    ASSERT_TRUE(setup(app).has_value());
    const auto dir = tmp.path() / "nested" / "share" / kIdentifier;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "logs"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "fennmoor.db"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "logs" / ("fennmoor.log." + clock::today_iso())));
    EXPECT_FALSE(std::filesystem::exists(dir / "attachments"));
    ASSERT_TRUE(app.db);

    std::filesystem::remove_all(dir / "attachments");
    // The attachments directory is made when it is asked for, not at start-up.
    auto attachments = attachments_dir(app);
    ASSERT_TRUE(attachments.has_value());
    EXPECT_TRUE(std::filesystem::is_directory(*attachments));
}

TEST(Setup, StartWritesTheStartLineWithVersionAndDataDirectory) {
    TempDir tmp;
    App app = app_in(tmp.path());
    ASSERT_TRUE(setup(app).has_value());
    // The app is still alive here, so its lines must have reached the file without waiting for
    // shutdown.
    std::ifstream in(tmp.path() / kIdentifier / "logs" / ("fennmoor.log." + clock::today_iso()));
    std::string first_line;
    std::getline(in, first_line);
    const std::string expected =
        "  INFO starting Zarvik's Fennmoor App version=\"0.1.0\" data_dir=" + (tmp.path() / kIdentifier).string();
    // The first 27 characters of a line are left out of the comparison. The size check comes first
    // because substr throws when its start lies past the end.
    ASSERT_GE(first_line.size(), 27u);
    EXPECT_EQ(first_line.substr(27), expected);
    std::string second_line;
    std::getline(in, second_line);
    EXPECT_EQ(second_line.substr(27),
              "  INFO opening database db=" + (tmp.path() / kIdentifier / "fennmoor.db").string());
}

TEST(Setup, AStartAfterTheLogsFolderWasDeletedRecreatesIt) {
    TempDir tmp;
    {
        App app = app_in(tmp.path());
        ASSERT_TRUE(setup(app).has_value());
    }
    std::filesystem::remove_all(tmp.path() / kIdentifier / "logs");
    // Logging state outlives an App, so it is cleared to let the second setup start as a new
    // process would.
    logging::reset_for_tests();
    App again = app_in(tmp.path());
    ASSERT_TRUE(setup(again).has_value());
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / kIdentifier / "logs"));
}

TEST(Setup, FailuresCarryTheExactTextsAndOpenNoDatabase) {
    struct Case {
        const char* name;
        // Arranges the temporary directory for the case and returns the folder the app will be
        // given.
        std::function<std::optional<std::filesystem::path>(const std::filesystem::path&)> prepare;
        std::string message;
    };
    const std::string prefix = "Failed to setup app: error encountered during setup hook: ";
    // In both file cases a plain file stands where a directory is needed, which is error 20,
    // ENOTDIR. The text depends on the step that failed: creating the data directory adds "io
    // error: ", while the logs step passes the system text on without it.
    const Case cases[] = {
        {"no data directory can be named", [](const std::filesystem::path&) { return std::nullopt; },
         prefix + "could not locate app data directory"},
        {"the data directory cannot be created",
         [](const std::filesystem::path& base) {
             std::ofstream(base / "file");
             return std::optional(base / "file");
         },
         prefix + "io error: Not a directory (os error 20)"},
        {"a logs entry that is a plain file",
         [](const std::filesystem::path& base) {
             std::filesystem::create_directories(base / kIdentifier);
             std::ofstream(base / kIdentifier / "logs");
             return std::optional(base);
         },
         prefix + "Not a directory (os error 20)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case keeps one case's files out of the next.
        TempDir tmp;
        App app = app_in(c.prepare(tmp.path()));
        auto r = setup(app);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error(), c.message);
        EXPECT_FALSE(app.db);
        EXPECT_FALSE(std::filesystem::exists(tmp.path() / kIdentifier / "fennmoor.db"));
    }
}

TEST(Setup, TheDataDirectoryFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::string> expected;
    };
    // XDG_DATA_HOME counts only when it is an absolute path; a relative, empty or unset value
    // falls back to .local/share under HOME. With neither set there is no folder.
    const Case cases[] = {
        {"/xdg", "/home/u", "/xdg"},
        {"relative/xdg", "/home/u", "/home/u/.local/share"},
        {"", "/home/u", "/home/u/.local/share"},
        {nullptr, "/home/u", "/home/u/.local/share"},
        {nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        // The final 1 makes setenv replace an existing value, so nothing carries over from the
        // previous case.
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        const auto folder = platform_app_data_folder();
        EXPECT_EQ(folder ? std::optional(folder->string()) : std::nullopt, c.expected);
    }
}

TEST(AppErrorText, EachVariantReadsAsTheUserMeetsIt) {
    EXPECT_EQ(AppError::database("Query returned no rows").message(), "database error: Query returned no rows");
    EXPECT_EQ(AppError::migration("x").message(), "migration error: x");
    EXPECT_EQ(AppError::io(std::error_code(ENOENT, std::system_category())).message(),
              "io error: No such file or directory (os error 2)");
    EXPECT_EQ(AppError::app_data_dir_missing().message(), "could not locate app data directory");
    EXPECT_EQ(AppError::other("invalid date '2024-13-01' (expected YYYY-MM-DD)").message(),
              "invalid date '2024-13-01' (expected YYYY-MM-DD)");
}

using AppInfoFailures = CoreTest;

TEST_F(AppInfoFailures, AMissingVersionRowFailsAndAnEmptyHistoryReadsZero) {
    // An empty history reads as version 0, while a missing app_version row is an error. The
    // history is tried first because the command fails once that row is gone.
    exec_sql("DELETE FROM refinery_schema_history");
    EXPECT_EQ(ok("get_app_info")["schema_version"], 0);
    exec_sql("DELETE FROM app_meta WHERE key = 'app_version'");
    EXPECT_EQ(fail("get_app_info"), "database error: Query returned no rows");
}

TEST_F(AppInfoFailures, AStoredValueOfTheWrongTypeNamesTypeIndexAndColumn) {
    exec_sql("CREATE TABLE probe (value INTEGER); INSERT INTO probe VALUES (5)");
    EXPECT_EQ(app_.db->with_conn([](db::Connection& conn) -> std::string {
        auto stmt = conn.prepare("SELECT value FROM probe");
        (void)stmt->step();
        // SQLite itself would convert 5 to text; the wrapper checks the stored type and refuses.
        // The index counts from zero.
        return stmt->get_text(0).error().message();
    }),
              "database error: Invalid column type Integer at index: 0, name: value");
}

TEST_F(AppInfoFailures, WorkThatFailsInsideTheLockReleasesIt) {
    auto failed = app_.db->with_conn([](db::Connection& conn) { return conn.exec("SELECT * FROM no_such_table"); });
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().message(), "database error: no such table: no_such_table");
    // This command needs the database too, so it could not succeed if the failed work still held
    // the lock.
    EXPECT_TRUE(call("get_app_info").ok);
}

}  // namespace
}  // namespace fennmoor::testing
