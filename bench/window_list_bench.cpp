// The real window over a farm of ten and of thirty years: how long after a click on a chip of
// Maintenance Tasks ("All", "Done", back to "Open", each on a page opened afresh) the screen settles, that is, shows
// its last change before a second and a half without any. The chip's click is the page's own click event, sent at the
// moment the clock starts, with the pointer away from the window; the screen is read from the X server, a few rows of
// the window at a time, as a person would see it. GTK's overlay scroll bars fade in and out on a clock of their own for
// seconds after the page's length changes, so the bench shows classic ones, which change only when the page does. Needs
// a display: xvfb-run -a -s "-screen 0 1600x1000x24" build/bench/window_list_bench
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cached_dataset.hpp"
#include "shell/display.hpp"
#include "shell/main_window.hpp"
#include "shell/window/window_support.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kQuiet = 1500ms;
constexpr auto kGiveUp = 30s;
// Every eighth row of the window: a change of the list moves many rows, and a whole window's
// image at every look would cost the X server more than the page's own drawing.
constexpr int kRowStep = 8;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A digest of what the window shows on its sampled rows.
std::size_t screen_digest(GtkWindow* window) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    ::Display* display = gdk_x11_display_get_xdisplay(gdk_window_get_display(gdk));
    const Window xid = gdk_x11_window_get_xid(gdk);
    const int width = gdk_window_get_width(gdk);
    const int height = gdk_window_get_height(gdk);
    std::size_t digest = 0;
    for (int y = 0; y < height; y += kRowStep) {
        XImage* row = XGetImage(display, xid, 0, y, width, 1, AllPlanes, ZPixmap);
        if (!row) continue;
        const std::string_view bytes(row->data, static_cast<std::size_t>(row->bytes_per_line));
        digest = digest * 1099511628211u ^ std::hash<std::string_view>{}(bytes);
        XDestroyImage(row);
    }
    return digest;
}

// Turns the main loop and looks at the screen until it has not changed for kQuiet; the time of
// its last change after `started`, or none when it never rests.
std::optional<double> settle_after(GtkWindow* window, Clock::time_point started) {
    std::size_t shown = screen_digest(window);
    auto changed = started;
    while (ms_since(started) < std::chrono::duration<double, std::milli>(kGiveUp).count()) {
        while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
        const std::size_t now = screen_digest(window);
        if (now != shown) {
            shown = now;
            changed = Clock::now();
        } else if (Clock::now() - changed > kQuiet) {
            return std::chrono::duration<double, std::milli>(changed - started).count();
        }
        g_usleep(2000);
    }
    return std::nullopt;
}

// The window over the farm. Each round opens the page afresh, with nothing in its query cache, on
// Maintenance Tasks with its first chip's rows, so that each chip's rows come from the core.
struct ListWindow {
    explicit ListWindow(int years)
        : farm(FENNMOOR_DATASETS, years),
          window(shell::MainWindow::create(farm.app, farm.table, [](const std::string&) {})) {
        ready = testing::wait_for_app_page(window->view());
    }

    bool open_afresh() {
        webkit_web_view_reload(window->view());
        return testing::wait_for_app_page(window->view()) && page(R"(
            location.hash = '#/maintenance';
            await waitFor(() => document.querySelector('[data-testid=task-table] tbody tr'));
            return true;)");
    }

    void pointer_away() {
        GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window->window()));
        ::Display* display = gdk_x11_display_get_xdisplay(gdk_window_get_display(gdk));
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, DisplayWidth(display, 0) - 1,
                     DisplayHeight(display, 0) - 1);
        XSync(display, False);
    }

    bool page(const std::string& body) {
        return testing::call_in_page(window->view(), testing::kPageHelpers + body).has_value();
    }

    // Clicks the chip and gives the time until the screen settles.
    std::optional<double> settle_on(const std::string& chip) {
        pointer_away();
        testing::spin_for(300ms);
        const auto started = Clock::now();
        if (!page("button(" + testing::json_text(chip) + ").click(); return true;")) return std::nullopt;
        return settle_after(window->window(), started);
    }

    bench::CachedDataset farm;
    std::unique_ptr<shell::MainWindow> window;
    bool ready = false;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_MaintenanceChips(benchmark::State& state) {
    ListWindow list(static_cast<int>(state.range(0)));
    if (!list.ready) return state.SkipWithError("the window did not show its page");
    std::map<std::string, std::vector<double>> samples;
    for (auto _ : state) {
        if (!list.open_afresh()) return state.SkipWithError("the window did not show Maintenance Tasks");
        for (const char* chip : {"All", "Done", "Open"}) {
            const auto settled = list.settle_on(chip);
            if (!settled) return state.SkipWithError("the screen did not settle");
            samples[std::string(chip) + "_settled_ms"].push_back(*settled);
            if (std::string_view(chip) == "All") state.SetIterationTime(*settled / 1000.0);
        }
    }
    for (const auto& [name, values] : samples) {
        state.counters[name] = median(values);
        state.counters["max_" + name] = *std::max_element(values.begin(), values.end());
    }
}

BENCHMARK(BM_MaintenanceChips)->Arg(10)->Arg(30)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fennmoor

int main(int argc, char** argv) {
    // WebKit's caches in a home of the bench's own, never the real user's.
    static fennmoor::testing::TempDir home;
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home.path() / ".cache").c_str(), 1);
    ::setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    if (!std::getenv("DISPLAY") || !fennmoor::shell::open_display(&argc, &argv)) {
        std::fprintf(stderr, "the window list bench needs a display (run it under xvfb-run)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
