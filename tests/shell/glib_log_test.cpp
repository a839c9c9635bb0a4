/*
 * Sends GLib messages before and after they are routed to the app's log and then searches the
 * written files, so routing and default filter are checked together on real output. The order
 * matters: the app is set up on a temporary data folder, then the writer is installed, and routing
 * comes last.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app.hpp"
#include "shell/glib_log.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::shell {
namespace {

// Directory order is unspecified, so the joined text suits a search for a line but not a check of
// order across files.
std::string log_text(const std::filesystem::path& logs) {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(logs)) {
        std::ifstream in(entry.path());
        text.append(std::istreambuf_iterator<char>(in), {});
    }
    return text;
}

TEST(GlibLog, MessagesOfGtkAndWebKitReachTheLogFileUnderTheShellsFilter) {
    ::unsetenv("FENNMOOR_LOG");
    testing::TempDir tmp;
    App app;
    const auto base = tmp.path();
    app.app_data_folder = [base] { return std::optional(base); };
    ASSERT_TRUE(setup(app));
    install_glib_log_writer();
    g_log("Gtk", G_LOG_LEVEL_WARNING, "a warning before logging took over");
    route_glib_logs();
    g_log("Gtk", G_LOG_LEVEL_WARNING, "a widget warning");
    g_log("WebKit", G_LOG_LEVEL_CRITICAL, "a view critical");
    g_log("Gtk", G_LOG_LEVEL_MESSAGE, "an informative message");

    const std::string text = log_text(base / "com.brackmerefarm.fennmoor" / "logs");
    EXPECT_NE(text.find(" WARN a widget warning\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ERROR a view critical\n"), std::string::npos) << text;
    // The shell's own events pass at warn and above unless the filter says otherwise.
    EXPECT_EQ(text.find("an informative message"), std::string::npos);
    // This was a warning too, a level the filter passes; it is absent because it came before
    // route_glib_logs.
    EXPECT_EQ(text.find("before logging took over"), std::string::npos);
}

}  // namespace
}  // namespace fennmoor::shell
