// The round trip of one small command (get_app_info) as the page makes it: through the real
// window's script message handler, and through the test server's fetch route, both timed inside
// a WebKit page. Needs a display: xvfb-run -a build/bench/channel_round_trip_bench
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app.hpp"
#include "ipc/json.hpp"
#include "shell/display.hpp"
#include "shell/envelope.hpp"
#include "shell/main_window.hpp"
#include "shell/window/window_support.hpp"
#include "support/server_process.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor {
namespace {

using testing::call_in_page;
using testing::spin_until;

// performance.now() in WebKit counts whole milliseconds, so the page times groups of calls and
// each sample is the mean of one group: the median is taken over 100 groups of 20 calls.
constexpr int kGroups = 100;
constexpr int kCallsPerGroup = 20;

// The mean time of one call in each group of calls made one after the other, in milliseconds.
std::vector<double> run_groups(WebKitWebView* view, const std::string& call) {
    const std::string body =
        "const means = []; for (let g = 0; g < " + std::to_string(kGroups) +
        "; g++) { const t0 = performance.now(); for (let i = 0; i < " + std::to_string(kCallsPerGroup) + "; i++) { " +
        call + "; } means.push((performance.now() - t0) / " + std::to_string(kCallsPerGroup) + "); } return means;";
    auto result = call_in_page(view, body);
    if (!result) return {};
    auto parsed = ipc::parse_json(*result);
    std::vector<double> means;
    if (parsed && parsed->is_array()) {
        for (const auto& t : *parsed) means.push_back(t.get<double>());
    }
    return means;
}

void measure(benchmark::State& state, WebKitWebView* view, const std::string& call) {
    std::vector<double> all;
    for (auto _ : state) {
        auto means = run_groups(view, call);
        if (means.size() != kGroups) {
            state.SkipWithError("the page's calls failed");
            return;
        }
        double total = 0;
        for (double t : means) total += t * kCallsPerGroup;
        state.SetIterationTime(total / 1000.0);
        all.insert(all.end(), means.begin(), means.end());
    }
    std::sort(all.begin(), all.end());
    state.SetItemsProcessed(static_cast<std::int64_t>(all.size()) * kCallsPerGroup);
    state.counters["median_ms"] = all[all.size() / 2];
    state.counters["p90_ms"] = all[all.size() * 9 / 10];
}

struct Environment {
    testing::TempDir home;
    App app;
    ipc::CommandTable table = build_command_table();
};

Environment& environment() {
    static Environment env;
    return env;
}

bool wait_loaded(WebKitWebView* view) {
    return spin_until([&] { return webkit_web_view_get_uri(view) && !webkit_web_view_is_loading(view); });
}

// The command itself, without any channel: what both round trips share.
void BM_CommandAlone(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ipc::answer(environment().table, environment().app, "get_app_info", "{}"));
    }
}

void BM_WindowChannel(benchmark::State& state) {
    auto window = shell::MainWindow::create(environment().app, environment().table, [](const std::string&) {});
    if (!wait_loaded(window->view())) return state.SkipWithError("the window's page did not load");
    measure(state, window->view(),
            "JSON.parse(await window.webkit.messageHandlers.ipc.postMessage({cmd: 'get_app_info', args: {}}))");
}

// The same channel with a handler of its own that answers at once with the envelope the command
// gave (made once, before the timing): what WebKit's message passing costs for these bytes each
// way, without the shell's handler and the command. The reply's length counts: with the bare
// {"ok":true,"value":null} this floor read about 0.05 ms lower here.
void BM_WindowChannelFloor(benchmark::State& state) {
    auto window = shell::MainWindow::create(environment().app, environment().table, [](const std::string&) {});
    if (!wait_loaded(window->view())) return state.SkipWithError("the window's page did not load");
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(window->view());
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "floor", nullptr);
    const gulong handler = g_signal_connect(
        content, "script-message-with-reply-received::floor",
        G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer) {
            static const std::string answer =
                shell::envelope(ipc::answer(environment().table, environment().app, "get_app_info", "{}"));
            JSCValue* value = jsc_value_new_string(jsc_value_get_context(message), answer.c_str());
            webkit_script_message_reply_return_value(reply, value);
            g_object_unref(value);
            return TRUE;
        }),
        nullptr);
    measure(state, window->view(),
            "JSON.parse(await window.webkit.messageHandlers.floor.postMessage({cmd: 'get_app_info', args: {}}))");
    g_signal_handler_disconnect(content, handler);
    webkit_user_content_manager_unregister_script_message_handler(content, "floor");
}

void BM_TestServerChannel(benchmark::State& state) {
    testing::TempDir data_home;
    // The real test server, a process of its own on a free port.
    testing::ServerProcess server(FENNMOOR_TEST_SERVER, data_home.path(), {"--port", "0"});
    if (server.url().empty()) return state.SkipWithError("the test server did not start");
    GtkWidget* window = gtk_offscreen_window_new();
    auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(view, (server.url() + "/index.html").c_str());
    if (!wait_loaded(view)) return state.SkipWithError("the test server's page did not load");
    measure(state, view, "await (await fetch('/ipc/get_app_info', {method: 'POST', body: '{}'})).json()");
    gtk_widget_destroy(window);
}

BENCHMARK(BM_CommandAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowChannel)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowChannelFloor)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestServerChannel)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fennmoor

int main(int argc, char** argv) {
    auto& env = fennmoor::environment();
    ::setenv("HOME", env.home.path().c_str(), 1);
    std::filesystem::create_directories(env.home.path() / ".cache");
    ::setenv("XDG_CACHE_HOME", (env.home.path() / ".cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (env.home.path() / "data").c_str(), 1);
    ::setenv("FENNMOOR_LOG", "error", 1);
    const auto base = env.home.path() / "data";
    env.app.app_data_folder = [base] { return std::optional(base); };
    if (!fennmoor::shell::open_display(&argc, &argv)) {
        std::fprintf(stderr, "the channel bench needs a display (run it under xvfb-run)\n");
        return 1;
    }
    if (auto r = fennmoor::setup(env.app); !r) {
        std::fprintf(stderr, "%s\n", r.error().c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
