// fennmoor-soak --minutes M --seed S [--data DIR | --years N] [--work DIR] [--log FILE]: one long session of
// the real window as the program starts it, driven under Xvfb by seeded input (every route, the
// page's dialogs, the native choosers cancelled and used, uploads, the CSV import, backups,
// exports, the search box, theme changes, scrolling) until M minutes have passed. DIR is a data
// home (what XDG_DATA_HOME names, as fennmoor-dataset makes one); it is copied, so every session
// with the same seed starts from the same records. Without it, N years (default 1) are generated.
// Each action is logged as it starts (to FILE, else standard output, which also takes the
// program's own log): a crash is replayed by running the same seed again.
// Exit status 0 when the session ran its time, 3 when the page stopped answering, 4 when it ran
// its time but no action reached what it aims at (no link, button or chooser was ever found).
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "crash_trace.hpp"
#include "dataset.hpp"
#include "shell/program_start.hpp"
#include "shell/window/window_support.hpp"
#include "soak_driver.hpp"
#include "support/image_fixtures.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kMark = ".fennmoor-soak";

struct Options {
    double minutes = 3;
    std::uint64_t seed = 1;
    std::optional<fs::path> data;
    int years = 1;
    std::optional<fs::path> work;
    std::optional<fs::path> log;
};

template <class T>
bool read_number(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view key = argv[i], value = argv[i + 1];
        bool read = true;
        if (key == "--minutes") {
            read = read_number(value, o.minutes) && o.minutes > 0;
        } else if (key == "--seed") {
            read = read_number(value, o.seed);
        } else if (key == "--years") {
            read = read_number(value, o.years) && o.years > 0;
        } else if (key == "--data") {
            o.data = fs::absolute(value);
        } else if (key == "--work") {
            o.work = fs::absolute(value);
        } else if (key == "--log") {
            o.log = fs::absolute(value);
        } else {
            read = false;
        }
        if (!read) return std::nullopt;
    }
    if (argc % 2 == 0) return std::nullopt;
    return o;
}

void log_line(std::FILE* to, const std::string& line, Clock::time_point start) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::fprintf(to, "%8.1f s  %s\n", seconds, line.c_str());
    std::fflush(to);
}

// Files for the choosers to pick, and folders for the core's copies, outside the data directory.
fennmoor::soak::SoakFiles make_files(const fs::path& base) {
    fennmoor::soak::SoakFiles files{base / "picks/statement.csv", base / "picks/photo.jpg", base / "backups",
                                    base / "exports"};
    fs::create_directories(base / "picks");
    fs::create_directories(files.backups);
    fs::create_directories(files.exports);
    std::ofstream(files.statement) << "Date,Description,Amount\n"
                                      "2025-03-02,Feed store,-84.20\n"
                                      "2025-03-05,Egg sales,36.00\n"
                                      "03/09/2025,Fence wire,\"-129,95\"\n"
                                      "2025-03-12,Hay bales,-210.00\n";
    fennmoor::testing::write_image(files.photo, {.width = 640, .height = 480, .orientation = 6});
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) {
        std::fprintf(
            stderr,
            "usage: fennmoor-soak [--minutes M] [--seed S] [--data DIR | --years N] [--work DIR] [--log FILE]\n");
        return 2;
    }
    fs::path work =
        options->work.value_or(fs::temp_directory_path() / ("fennmoor-soak-" + std::to_string(options->seed)));
    std::error_code ec;
    // Cleared for the session only when empty or left by an earlier one: never a folder of the user's.
    if (fs::exists(work / kMark)) {
        fs::remove_all(work, ec);
    } else if (fs::exists(work) && !fs::is_empty(work, ec)) {
        std::fprintf(stderr, "fennmoor-soak: %s holds files of no soak session\n", work.c_str());
        return 2;
    }
    fs::create_directories(work);
    std::ofstream(work / kMark) << "a fennmoor-soak session's folder, cleared by the next one\n";
    const auto start = Clock::now();
    // The actions apart from the program's own log, which takes standard output.
    std::FILE* actions = options->log ? std::fopen(options->log->c_str(), "w") : stdout;
    if (!actions) {
        std::fprintf(stderr, "fennmoor-soak: cannot write %s\n", options->log->c_str());
        return 2;
    }
    auto log = [actions, start](const std::string& line) { log_line(actions, line, start); };

    // The session's own home: WebKit's caches, the download folder and the theme's storage never
    // touch the user's.
    ::setenv("HOME", (work / "home").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (work / "home/.cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (work / "home/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    fs::create_directories(work / "home/.cache");
    if (options->data) {
        fs::copy(*options->data, work / "data", fs::copy_options::recursive, ec);
        if (ec) {
            std::fprintf(stderr, "fennmoor-soak: cannot copy %s: %s\n", options->data->c_str(), ec.message().c_str());
            return 2;
        }
    } else if (auto made = fennmoor::dataset::generate(work / "data", options->years); !made) {
        std::fprintf(stderr, "fennmoor-soak: %s\n", made.error().message().c_str());
        return 2;
    }
    const auto files = make_files(work);

    // As the program itself starts.
    fennmoor::shell::Program program;
    if (auto started = fennmoor::shell::start_program(program, &argc, &argv); !started) {
        if (started.error().step == fennmoor::shell::StartFailure::Step::OpenDisplay) {
            std::fprintf(stderr, "fennmoor-soak: no display (run it under xvfb-run)\n");
        } else {
            std::fprintf(stderr, "%s\n", started.error().text.c_str());
        }
        return 2;
    }
    // Loaded, and drawn as far as the sidebar: the first action may look for its links.
    if (!fennmoor::testing::wait_for_app_page(program.window->view()) ||
        !fennmoor::testing::call_in_page(program.window->view(),
                                         std::string(fennmoor::testing::kPageHelpers) +
                                             "await waitFor(() => document.querySelector('nav a')); return true;")) {
        std::fprintf(stderr, "fennmoor-soak: the page did not load\n");
        return 3;
    }
    g_signal_connect(program.window->view(), "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer) {
                         std::fprintf(stdout, "the web process ended (%s)\n",
                                      reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "other");
                         std::fflush(stdout);
                     }),
                     nullptr);

    fennmoor::soak::SoakDriver driver(program.window->view(), program.window->window(), files, options->seed, log);
    fennmoor::soak::trace_crashes(driver.action_counter());
    log("soak: seed " + std::to_string(options->seed) + ", " + std::to_string(options->minutes) + " minutes, work " +
        work.string());
    const auto until = start + std::chrono::duration<double, std::ratio<60>>(options->minutes);
    bool answering = true;
    while (answering && Clock::now() < until) answering = driver.step();
    const double minutes = std::chrono::duration<double, std::ratio<60>>(Clock::now() - start).count();
    char summary[240];
    std::snprintf(summary, sizeof summary, "soak done: seed %llu, %.1f minutes, %ld actions, %ld on target, %s",
                  static_cast<unsigned long long>(options->seed), minutes, driver.actions(), driver.reached(),
                  answering ? "the page answered to the end" : "the page stopped answering");
    log(summary);
    if (!answering) return 3;
    return driver.reached() > 0 ? 0 : 4;
}
