/*
 * Runs the real program on a fresh folder and judges it from outside, by its log, exit status,
 * standard error, files and X window. Two tests poll the log until a command has been answered,
 * find the window, close it and wait for the exit. The third puts an obstacle in the data folder
 * before the start and expects the program to end by itself. Each test declares its TempDir before
 * the process, so the process is ended before the TempDir is destroyed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "shell/window/fennmoor_process_support.hpp"
#include "shell/window/window_support.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {
namespace {

bool eventually(const std::function<bool()>& condition, std::chrono::seconds timeout = 60s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tried before the clock is read, so it runs at least once, even with a
    // timeout of zero.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

TEST(FennmoorProcess, AFirstStartShowsThePageAnswersItsCommandAndExitsZeroWhenTheWindowCloses) {
    TempDir tmp;
    FennmoorProcess app(tmp.path(), "info,shell=debug");
    ASSERT_GT(app.pid(), 0);

    ASSERT_TRUE(eventually([&] { return app.log().find("answered command=") != std::string::npos; }))
        << app.log() << app.standard_error();
    const std::string log = app.log();
    EXPECT_NE(log.find("starting Zarvik's Fennmoor App version=\"0.1.0\""), std::string::npos);
    EXPECT_NE(log.find("page loaded uri=\"fennmoor://localhost/index.html\""), std::string::npos);
    EXPECT_NE(log.find("ok=true"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::is_directory(app.data_dir() / "logs"));
    EXPECT_TRUE(std::filesystem::is_regular_file(app.data_dir() / "fennmoor.db"));

    std::optional<XWindowFacts> window;
    ASSERT_TRUE(eventually([&] { return (window = find_x_window(app.pid())).has_value(); }));
    EXPECT_EQ(window->title, "Fennmoor");
    EXPECT_EQ(window->width, 1280);
    EXPECT_EQ(window->height, 820);
    EXPECT_EQ(window->min_width, 1024);
    EXPECT_EQ(window->min_height, 640);

    ASSERT_TRUE(close_x_window(app.pid()));
    // A wait that times out gives an empty optional, which does not equal 0, so a program that
    // hangs fails here too.
    EXPECT_EQ(app.wait(), 0) << app.standard_error();
}

// The lines of `log` at the warn and error levels: GLib's warnings and criticals (GTK's, WebKit's)
// are logged there once logging has started.
std::string warnings_and_errors(const std::string& log) {
    std::string found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string time, level;
        // The level is the second word: "10:00 WARN gtk" is kept, while "10:00 INFO WARN" is not.
        // A line of fewer than two words leaves the level empty and is passed over.
        words >> time >> level;
        if (level == "WARN" || level == "ERROR") found += line + "\n";
    }
    return found;
}

TEST(FennmoorProcess, ClosingTheWindowLogsNoGlibWarningOrCritical) {
    TempDir tmp;
    FennmoorProcess app(tmp.path(), "debug");
    ASSERT_GT(app.pid(), 0);
    ASSERT_TRUE(eventually([&] { return app.log().find("answered command=") != std::string::npos; }))
        << app.log() << app.standard_error();
    ASSERT_TRUE(eventually([&] { return find_x_window(app.pid()).has_value(); }));

    ASSERT_TRUE(close_x_window(app.pid()));
    EXPECT_EQ(app.wait(), 0) << app.standard_error();
    // Read only after the exit, so that messages logged during the shutdown count as well.
    EXPECT_EQ(warnings_and_errors(app.log()), "");
    // Before logging starts, and should it ever stop, GLib writes to standard error instead.
    EXPECT_EQ(app.standard_error(), "");
}

TEST(FennmoorProcess, ALogsEntryThatIsAPlainFileStopsTheStartWithStatus101) {
    TempDir tmp;
    const auto data_dir = tmp.path() / "data" / "com.brackmerefarm.fennmoor";
    std::filesystem::create_directories(data_dir);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program starts.
    std::ofstream(data_dir / "logs") << "not a folder";

    FennmoorProcess app(tmp.path(), "info,shell=debug");
    EXPECT_EQ(app.wait(), 101);
    EXPECT_EQ(app.standard_error(),
              "Failed to setup app: error encountered during setup hook: Not a directory (os error 20)\n");
    EXPECT_FALSE(std::filesystem::exists(data_dir / "fennmoor.db"));
}

}  // namespace
}  // namespace fennmoor::testing
