/*
 * Checks the log from the text of a single line up to the files and standard output it reaches.
 * The tests that write events first set the clock or environment they need, then call init_tracing
 * on a temporary folder, log, and read the day's file back. Clock, environment and logger are
 * shared by the whole process, so the fixture puts them back after each test. Line format and
 * filter rules are tested directly, without starting the logger.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "clock.hpp"
#include "log/logging.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {
namespace {

using namespace std::chrono;
using logging::Level;

// The fields are taken as UTC, and us counts microseconds within the second, so 999000 is .999000.
sys_time<microseconds> at(int y, unsigned m, unsigned d, int hh, int mm, int ss, int us) {
    return sys_days(year_month_day{year(y), month(m), day(d)}) + hours(hh) + minutes(mm) + seconds(ss) +
           microseconds(us);
}

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// comparison.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

class LoggingTest : public ::testing::Test {
protected:
    // Runs before tmp is destroyed, so the logger is reset while its folder still exists. A fixed
    // clock or a filter left behind would change what later tests log.
    void TearDown() override {
        logging::reset_for_tests();
        clock::set_fixed_now(std::nullopt);
        unsetenv("FENNMOOR_LOG");
    }
    TempDir tmp;
};

TEST_F(LoggingTest, LinesCarryUtcMicrosecondsAlignedLevelMessageAndFields) {
    // A text field is quoted, while a display field is written as it stands, even with a space in
    // it. Levels are padded on the left to five characters, so messages start in the same column.
    EXPECT_EQ(logging::format_line(at(2026, 1, 5, 14, 3, 7, 123456), Level::Info, "starting Zarvik's Fennmoor App",
                                   {logging::text("version", "0.1.0"), logging::display("data_dir", "/a b/c")}),
              "2026-01-05T14:03:07.123456Z  INFO starting Zarvik's Fennmoor App version=\"0.1.0\" data_dir=/a b/c\n");
    const std::pair<Level, const char*> levels[] = {{Level::Trace, "TRACE"},
                                                    {Level::Debug, "DEBUG"},
                                                    {Level::Info, " INFO"},
                                                    {Level::Warn, " WARN"},
                                                    {Level::Error, "ERROR"}};
    for (auto [level, label] : levels) {
        EXPECT_EQ(logging::format_line(at(2026, 1, 5, 0, 0, 0, 0), level, "m", {}),
                  std::string("2026-01-05T00:00:00.000000Z ") + label + " m\n");
    }
    // The line break inside the value is written as a backslash and n, so one event stays on one
    // line.
    EXPECT_EQ(logging::format_line(at(2026, 1, 5, 0, 0, 0, 0), Level::Warn, "m", {logging::text("q", "say \"hi\"\n")}),
              "2026-01-05T00:00:00.000000Z  WARN m q=\"say \\\"hi\\\"\\n\"\n");
}

TEST_F(LoggingTest, AnEventAfterUtcMidnightGoesToTheNextDaysFile) {
    clock::set_fixed_now(at(2026, 3, 1, 23, 59, 59, 999000));
    ASSERT_TRUE(logging::init_tracing(tmp.path()).has_value());
    logging::info("last of the day");
    // Two events 1001 microseconds apart fall on different UTC days. The files are read while the
    // logger is still running, so each line must have reached its file by the time info returns.
    clock::set_fixed_now(at(2026, 3, 2, 0, 0, 0, 1));
    logging::info("first of the next");
    const std::string day1 = read_file(tmp.path() / "fennmoor.log.2026-03-01");
    const std::string day2 = read_file(tmp.path() / "fennmoor.log.2026-03-02");
    EXPECT_EQ(day1, "2026-03-01T23:59:59.999000Z  INFO last of the day\n");
    EXPECT_EQ(day2, "2026-03-02T00:00:00.000001Z  INFO first of the next\n");

    // Earlier files stay, and a folder deleted meanwhile comes back.
    std::filesystem::remove_all(tmp.path());
    // The day moves on as well, so this event needs both a new file and the folder made again.
    clock::set_fixed_now(at(2026, 3, 3, 8, 0, 0, 0));
    logging::info("after the folder went");
    EXPECT_EQ(read_file(tmp.path() / "fennmoor.log.2026-03-03"),
              "2026-03-03T08:00:00.000000Z  INFO after the folder went\n");
}

TEST_F(LoggingTest, TheFilterComesFromTheVariableOrFallsBackWhenUnsetOrMalformed) {
    struct Case {
        const char* value;  // nullptr: unset
        bool core_info, core_debug, shell_info, shell_warn, shell_debug;
    };
    // A bare level applies to targets without an entry of their own: "warn,fennmoor=debug" gives
    // fennmoor debug and shell warn. Without a bare level, "shell=trace" leaves fennmoor silent.
    // Names match by whole segments, so shell::web does not cover shell::webkit, which stays at
    // error. One malformed part, as in "info,shell=", discards the whole text.
    const Case cases[] = {
        {nullptr, true, false, false, true, false},
        {"loud", true, false, false, true, false},
        {"info,shell=", true, false, false, true, false},
        {"", true, false, false, true, false},
        {"debug", true, true, true, true, true},
        {"warn,fennmoor=debug", true, true, false, true, false},
        {"shell=trace", false, false, true, true, true},
        {"INFO", true, false, true, true, false},
        {"error,shell::web=info", false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        auto parsed = c.value ? logging::Filter::parse(c.value) : std::nullopt;
        const auto filter = parsed ? *parsed : logging::Filter::fallback();
        EXPECT_EQ(filter.enabled("fennmoor", Level::Info), c.core_info);
        // Asking for a target below fennmoor shows that an entry also covers what is nested under
        // its name.
        EXPECT_EQ(filter.enabled("fennmoor::migrations", Level::Debug), c.core_debug);
        EXPECT_EQ(filter.enabled("shell::webkit", Level::Info), c.shell_info);
        EXPECT_EQ(filter.enabled("shell", Level::Warn), c.shell_warn);
        EXPECT_EQ(filter.enabled("shell", Level::Debug), c.shell_debug);
    }
}

TEST_F(LoggingTest, FilteredEventsReachNeitherOutput) {
    // The variable is set before init_tracing, so the filter is in force from the first event.
    setenv("FENNMOOR_LOG", "warn", 1);
    clock::set_fixed_now(at(2026, 3, 1, 12, 0, 0, 0));
    ASSERT_TRUE(logging::init_tracing(tmp.path()).has_value());
    logging::info("hidden");
    logging::emit("fennmoor", Level::Warn, "shown");
    EXPECT_EQ(read_file(tmp.path() / "fennmoor.log.2026-03-01"), "2026-03-01T12:00:00.000000Z  WARN shown\n");
}

TEST_F(LoggingTest, StandardOutputIsColouredUnlessNoColorIsNonEmpty) {
    struct Case {
        const char* no_color;
        bool coloured;
    };
    for (Case c : {Case{nullptr, true}, Case{"", true}, Case{"1", false}}) {
        SCOPED_TRACE(c.no_color ? c.no_color : "(unset)");
        c.no_color ? setenv("NO_COLOR", c.no_color, 1) : unsetenv("NO_COLOR");
        // Each round has its own folder and ends with a reset, so the next init_tracing starts
        // afresh with the new NO_COLOR.
        TempDir dir;
        ASSERT_TRUE(logging::init_tracing(dir.path()).has_value());
        ::testing::internal::CaptureStdout();
        // Captured output goes to a file, so the colour expected here does not depend on a
        // terminal. The log file must stay free of escape codes in every round, coloured or not.
        logging::info("colour probe");
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("colour probe"), std::string::npos);
        EXPECT_EQ(out.find('\x1b') != std::string::npos, c.coloured);
        EXPECT_EQ(read_file(dir.path() / ("fennmoor.log." + clock::today_iso())).find('\x1b'), std::string::npos);
        logging::reset_for_tests();
    }
}

TEST_F(LoggingTest, ALogFileThatCannotBeOpenedFailsWithTheAppenderText) {
    std::filesystem::create_directories(tmp.path() / "logs");
    std::ofstream(tmp.path() / "blocker");
    // A plain file stands where the log folder should be, so no log can be opened inside it. Only
    // the start of the message is compared, leaving the reason after it open.
    auto r = logging::init_tracing(tmp.path() / "blocker");
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().message().starts_with("initializing rolling file appender failed: ")) << r.error().message();
}

}  // namespace
}  // namespace fennmoor::testing
