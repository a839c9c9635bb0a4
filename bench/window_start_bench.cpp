// The real program started as a user starts it, on a data folder of an earlier start: the time to
// its first log line, to its mapped window, to WebKit's end of the page's load and to its first
// painted page; and, once it has gone idle, what each of its three processes (the program,
// WebKit's web and network processes) holds, resident and proportional (smaps_rollup). The bare
// window (bare_window.cpp) starts beside it, start for start, as the least a window of this kind
// takes; the "_ratio" figures are the program's over the bare window's.
// Needs a display: xvfb-run -a -s "-screen 0 1600x1000x24" build/bench/window_start_bench
// FENNMOOR_COMPARE=<another build's fennmoor> measures that one beside them too.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "shell/window/fennmoor_process_support.hpp"
#include "shell/window/window_support.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A window showing the page's text shows many shades; a blank or half-built one, a few.
constexpr int kPaintedColours = 24;
// What the program logs with no FENNMOOR_LOG set, and the one line that tells when WebKit has
// loaded the page.
constexpr const char* kUserLogFilter = "info,shell=warn,shell::page=debug";
constexpr std::string_view kPageLoadedLine = " page loaded";

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The wall-clock time of a log line ("2026-01-02T03:04:05.123456Z ...") that starts at `line`.
std::optional<std::chrono::system_clock::time_point> line_time(const char* line) {
    std::tm tm{};
    long micros = 0;
    if (std::sscanf(line, "%4d-%2d-%2dT%2d:%2d:%2d.%6ldZ", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &micros) != 7) {
        return std::nullopt;
    }
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return std::chrono::system_clock::from_time_t(timegm(&tm)) + std::chrono::microseconds(micros);
}

// The time of the first log line, if it has come.
std::optional<std::chrono::system_clock::time_point> first_line_time(const std::string& output) {
    return line_time(output.c_str());
}

// The time of the line that says the page has loaded, if it has come.
std::optional<std::chrono::system_clock::time_point> page_loaded_time(const std::string& output) {
    const std::size_t at = output.find(kPageLoadedLine);
    if (at == std::string::npos) return std::nullopt;
    const std::size_t line = output.rfind('\n', at);
    return line_time(output.c_str() + (line == std::string::npos ? 0 : line + 1));
}

// The process and every process it started, by their command names.
std::vector<std::pair<std::string, pid_t>> process_tree(pid_t root) {
    std::vector<std::pair<std::string, pid_t>> out;
    std::vector<pid_t> pending{root};
    while (!pending.empty()) {
        const pid_t pid = pending.back();
        pending.pop_back();
        std::string name;
        std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), name);
        out.emplace_back(name, pid);
        std::error_code ec;
        for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
            std::ifstream children(task.path() / "children");
            for (pid_t child; children >> child;) pending.push_back(child);
        }
    }
    return out;
}

// The three processes under short names.
std::string role(const std::string& command) {
    if (command.starts_with("WebKitWebProces")) return "web";
    if (command.starts_with("WebKitNetworkPr")) return "network";
    return "app";
}

// Milliseconds that all threads of the process have spent on a processor (the first field of
// each thread's schedstat, in nanoseconds).
double cpu_ms(pid_t pid) {
    double ns = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        double thread_ns = 0;
        if (in >> thread_ns) ns += thread_ns;
    }
    return ns / 1e6;
}

// The bench's own connection to the X server, kept open while it watches a start: a window that
// comes and goes while it looks is no error.
class Screen {
public:
    Screen() : display_(XOpenDisplay(nullptr)) {
        XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    }
    ~Screen() {
        if (display_) XCloseDisplay(display_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool open() const { return display_ != nullptr; }

    // Gives the screen a plain background and repaints it, so that a window just mapped shows one
    // colour until its program draws, not what an earlier window left there.
    void clear() {
        const Window root = DefaultRootWindow(display_);
        XSetWindowBackground(display_, root, WhitePixel(display_, DefaultScreen(display_)));
        XClearWindow(display_, root);
        XSync(display_, False);
    }

    // How many distinct colours the mapped window of process `pid` shows, counted up to `cap`;
    // none while it has no mapped window. A blank window shows one or two; a page of text, many.
    std::optional<int> colour_count(int pid, int cap) {
        const auto window = testing::x_window_of(display_, pid);
        if (!window) return std::nullopt;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, *window, &attributes)) return std::nullopt;
        // One row in every fifty: a whole window's image costs the X server far more than the
        // program's own drawing, and text still shows many shades on the rows that cross it.
        std::unordered_set<unsigned long> colours;
        for (int y = 25; y < attributes.height && static_cast<int>(colours.size()) < cap; y += 50) {
            XImage* row = XGetImage(display_, *window, 0, y, attributes.width, 1, AllPlanes, ZPixmap);
            if (!row) return std::nullopt;
            for (int x = 0; x < row->width; ++x) colours.insert(XGetPixel(row, x, 0));
            XDestroyImage(row);
        }
        return std::min(static_cast<int>(colours.size()), cap);
    }

private:
    ::Display* display_;
};

Screen& screen() {
    static Screen one;
    return one;
}

struct StartTimes {
    double first_log_ms = 0;
    double mapped_ms = 0;
    double painted_ms = 0;
    std::optional<double> loaded_ms;  // WebKit's load-finished, when it came within the time
    // Processor time of each of the three processes until the paint, by role.
    std::map<std::string, double> cpu_ms;
};

// Follows a program just started until its window shows the page; none when it does not within
// the time.
std::optional<StartTimes> follow_start(const testing::FennmoorProcess& app, Clock::time_point started,
                                       std::chrono::system_clock::time_point started_wall) {
    StartTimes times;
    bool logged = false, mapped = false;
    while (ms_since(started) < 60'000) {
        if (!logged) {
            if (auto at = first_line_time(app.standard_output())) {
                times.first_log_ms = std::chrono::duration<double, std::milli>(*at - started_wall).count();
                logged = true;
            }
        }
        const auto colours = screen().colour_count(app.pid(), kPaintedColours);
        if (colours && !mapped) {
            times.mapped_ms = ms_since(started);
            mapped = true;
        }
        if (colours && *colours >= kPaintedColours) {
            times.painted_ms = ms_since(started);
            for (const auto& [command, pid] : process_tree(app.pid())) times.cpu_ms[role(command)] += cpu_ms(pid);
            // WebKit may end the load after the first paint; the line then comes soon after it.
            for (const auto waited = Clock::now(); !times.loaded_ms && ms_since(waited) < 5'000;) {
                if (auto at = page_loaded_time(app.standard_output())) {
                    times.loaded_ms = std::chrono::duration<double, std::milli>(*at - started_wall).count();
                } else {
                    std::this_thread::sleep_for(5ms);
                }
            }
            return logged ? std::optional(times) : std::nullopt;
        }
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

// A data folder that one start of `program` has already made, as every start after the first
// finds it.
class StartedFolder {
public:
    explicit StartedFolder(const std::string& program) {
        screen().clear();
        testing::FennmoorProcess app(tmp_.path(), kUserLogFilter, program);
        ready_ = follow_start(app, Clock::now(), std::chrono::system_clock::now()).has_value() &&
                 testing::close_x_window(app.pid()) && app.wait() == 0;
    }
    bool ready() const { return ready_; }
    const std::filesystem::path& path() const { return tmp_.path(); }

private:
    testing::TempDir tmp_;
    bool ready_ = false;
};

void end(testing::FennmoorProcess& app) {
    testing::close_x_window(app.pid());
    app.wait();
}

// The program under test (this build's, or the one FENNMOOR_BIN names), the one that
// FENNMOOR_COMPARE names (another build, say main's), whose figures come out beside it with the
// prefix "compare_", and the bare window with the prefix "bare_". All start in every iteration,
// in turn, so that all meet the same load of a shared machine.
struct Build {
    std::string counter_prefix;
    std::string program;
    std::unique_ptr<StartedFolder> folder;
};

std::vector<Build> builds() {
    std::vector<Build> out;
    const char* program = std::getenv("FENNMOOR_BIN");
    out.push_back({"", program ? program : FENNMOOR_BIN, nullptr});
    if (const char* other = std::getenv("FENNMOOR_COMPARE")) out.push_back({"compare_", other, nullptr});
    out.push_back({"bare_", FENNMOOR_BARE_WINDOW, nullptr});
    for (Build& build : out) build.folder = std::make_unique<StartedFolder>(build.program);
    return out;
}

// Each build in turn, in their order in even iterations and in the reverse order in odd ones.
template <class Each>
bool for_each_in_turn(std::vector<Build>& all, std::int64_t iteration, Each each) {
    for (std::size_t i = 0; i < all.size(); ++i) {
        Build& build = all[iteration % 2 == 0 ? i : all.size() - 1 - i];
        if (!each(build)) return false;
    }
    return true;
}

using Samples = std::map<std::string, std::vector<double>>;

// The medians, and for each figure named in `ratios` the program's (and the compared build's)
// median over the bare window's.
void report(benchmark::State& state, const Samples& samples, std::initializer_list<std::string> ratios) {
    for (const auto& [name, values] : samples) state.counters[name] = median(values);
    for (const std::string& figure : ratios) {
        const auto bare = samples.find("bare_" + figure);
        if (bare == samples.end() || median(bare->second) <= 0) continue;
        for (const std::string prefix : {"", "compare_"}) {
            const auto own = samples.find(prefix + figure);
            if (own != samples.end())
                state.counters[prefix + figure + "_ratio"] = median(own->second) / median(bare->second);
        }
    }
}

void BM_StartToFirstPaint(benchmark::State& state) {
    auto all = builds();
    for (const Build& build : all) {
        if (!build.folder->ready()) return state.SkipWithError("a first start did not show the page");
    }
    Samples samples;
    std::int64_t iteration = 0;
    for (auto _ : state) {
        const bool shown = for_each_in_turn(all, iteration++, [&](Build& build) {
            screen().clear();
            const auto started_wall = std::chrono::system_clock::now();
            const auto started = Clock::now();
            testing::FennmoorProcess app(build.folder->path(), kUserLogFilter, build.program);
            const auto times = follow_start(app, started, started_wall);
            end(app);
            if (!times) return false;
            if (build.counter_prefix.empty()) state.SetIterationTime(times->painted_ms / 1000.0);
            const std::string& p = build.counter_prefix;
            samples[p + "first_log_ms"].push_back(times->first_log_ms);
            samples[p + "mapped_ms"].push_back(times->mapped_ms);
            samples[p + "painted_ms"].push_back(times->painted_ms);
            if (times->loaded_ms) {
                samples[p + "loaded_ms"].push_back(*times->loaded_ms);
                samples[p + "painted_after_load_ms"].push_back(times->painted_ms - *times->loaded_ms);
            }
            for (const auto& [name, ms] : times->cpu_ms) samples[p + name + "_cpu_ms"].push_back(ms);
            return true;
        });
        if (!shown) return state.SkipWithError("the program did not show its page");
    }
    report(state, samples, {"painted_ms", "loaded_ms"});
}

double tree_cpu_ms(pid_t root) {
    double total = 0;
    for (const auto& [name, pid] : process_tree(root)) total += cpu_ms(pid);
    return total;
}

// Waits until the process and its children have together used under 20 ms of processor time in
// two seconds (timers of a page at rest stay well below that).
bool wait_idle(pid_t root) {
    const auto started = Clock::now();
    while (ms_since(started) < 60'000) {
        const double before = tree_cpu_ms(root);
        std::this_thread::sleep_for(2s);
        if (tree_cpu_ms(root) - before < 20) return true;
    }
    return false;
}

// Kilobytes of one line ("Pss:   1234 kB") of the process's smaps_rollup.
double rollup_mb(pid_t pid, std::string_view field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
        }
    }
    return 0;
}

void BM_IdleMemory(benchmark::State& state) {
    auto all = builds();
    for (const Build& build : all) {
        if (!build.folder->ready()) return state.SkipWithError("a first start did not show the page");
    }
    Samples samples;
    std::int64_t iteration = 0;
    for (auto _ : state) {
        const bool measured = for_each_in_turn(all, iteration++, [&](Build& build) {
            screen().clear();
            const auto started_wall = std::chrono::system_clock::now();
            const auto started = Clock::now();
            testing::FennmoorProcess app(build.folder->path(), kUserLogFilter, build.program);
            if (!follow_start(app, started, started_wall) || !wait_idle(app.pid())) return false;
            const std::string& p = build.counter_prefix;
            double total_pss = 0;
            for (const auto& [command, pid] : process_tree(app.pid())) {
                const std::string name = role(command);
                const double pss = rollup_mb(pid, "Pss");
                samples[p + name + "_pss_mb"].push_back(pss);
                samples[p + name + "_rss_mb"].push_back(rollup_mb(pid, "Rss"));
                total_pss += pss;
            }
            samples[p + "total_pss_mb"].push_back(total_pss);
            if (p.empty()) state.SetIterationTime(ms_since(started) / 1000.0);
            end(app);
            return true;
        });
        if (!measured) return state.SkipWithError("the program did not show its page or go idle");
    }
    report(state, samples, {"total_pss_mb"});
}

BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMemory)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fennmoor

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") || !fennmoor::screen().open()) {
        std::fprintf(stderr, "the start bench needs a display (run it under xvfb-run)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
