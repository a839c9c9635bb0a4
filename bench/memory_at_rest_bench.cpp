// What one long read leaves in each process that answers the page, the test server and the window
// (in this process), over a farm of the dataset generator: the process's private memory and its
// resident size before the read, right after it, and after a rest. The farm is copied first, so
// that its folder stays as the generator wrote it.
// Needs a display: xvfb-run -a -s "-screen 0 1600x1000x24" build/bench/memory_at_rest_bench --data DIR
//   [--command list_maintenance_tasks] [--args '{"status":null}'] [--rest 10]
#include <httplib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "app.hpp"
#include "ipc/json.hpp"
#include "shell/main_window.hpp"
#include "shell/window/window_support.hpp"
#include "support/private_memory.hpp"
#include "support/server_process.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor {
namespace {

using namespace std::chrono_literals;
using testing::private_kib;

struct Options {
    std::filesystem::path data;
    std::string command = "list_maintenance_tasks";
    std::string args = R"({"status":null})";
    int rest_seconds = 10;
};

long rss_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string key; status >> key;) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}

// Before the read, right after it and after the rest, with `rest` passing the time as the
// process needs it to pass (the window's main loop turns meanwhile).
void measure(const char* process, pid_t pid, const std::function<std::size_t()>& read,
             const std::function<void(std::chrono::seconds)>& rest, int rest_seconds) {
    rest(2s);  // the start's own work settled
    const auto show = [&](const char* when) {
        std::printf("%-12s %-14s private %7.1f MiB   resident %7.1f MiB\n", process, when, private_kib(pid) / 1024.0,
                    rss_kib(pid) / 1024.0);
    };
    show("before");
    const auto start = std::chrono::steady_clock::now();
    const auto bytes = read();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    show("just after");
    rest(std::chrono::seconds(rest_seconds));
    show(("after " + std::to_string(rest_seconds) + " s").c_str());
    std::printf("%-12s the reply: %.1f MB in %.0f ms\n\n", process, bytes / 1e6, ms);
}

void measure_server(const Options& options, const std::filesystem::path& home) {
    testing::ServerProcess server(FENNMOOR_TEST_SERVER, home, {});
    const auto url = server.url();
    if (url.empty()) return void(std::fprintf(stderr, "the test server did not start\n"));
    httplib::Client client(url);
    client.set_read_timeout(120s);
    client.Post("/ipc/get_app_info", "{}", "application/json");
    measure(
        "test server", server.pid(),
        [&]() -> std::size_t {
            auto reply = client.Post("/ipc/" + options.command, options.args, "application/json");
            return reply ? reply->body.size() : 0;
        },
        [](std::chrono::seconds time) { std::this_thread::sleep_for(time); }, options.rest_seconds);
}

void measure_window(const Options& options, const std::filesystem::path& home) {
    App app;
    app.app_data_folder = [folder = home] { return std::optional(folder); };
    const ipc::CommandTable table = build_command_table();
    auto window = shell::MainWindow::create(app, table, [](const std::string&) {});
    if (!setup(app) || !testing::wait_for_app_page(window->view())) {
        return void(std::fprintf(stderr, "the window did not start\n"));
    }
    // Read as the page reads it: a long reply is fetched from where the window holds it.
    const std::string body = "const reply = await window.webkit.messageHandlers.ipc.postMessage({ cmd: " +
                             testing::json_text(options.command) + ", args: " + options.args +
                             " }); const { held } = JSON.parse(reply);"
                             " return held ? (await (await fetch('/replies/' + held)).text()).length : reply.length;";
    measure(
        "window", ::getpid(),
        [&]() -> std::size_t {
            const auto length = testing::call_in_page(window->view(), body);
            return length ? std::stoul(*length) : 0;
        },
        [](std::chrono::seconds time) { testing::spin_for(time); }, options.rest_seconds);
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view key = argv[i];
        if (key == "--data")
            options.data = argv[i + 1];
        else if (key == "--command")
            options.command = argv[i + 1];
        else if (key == "--args")
            options.args = argv[i + 1];
        else if (key == "--rest")
            options.rest_seconds = std::stoi(argv[i + 1]);
        else
            return std::nullopt;
    }
    if (argc % 2 == 0 || options.data.empty()) return std::nullopt;
    return options;
}

}  // namespace
}  // namespace fennmoor

int main(int argc, char** argv) {
    const auto options = fennmoor::parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: memory_at_rest_bench --data DIR [--command NAME] [--args JSON] [--rest SECONDS]\n");
        return 2;
    }
    gtk_init(&argc, &argv);
    for (const auto measure : {fennmoor::measure_server, fennmoor::measure_window}) {
        fennmoor::testing::TempDir copy;
        std::filesystem::copy(options->data, copy.path(), std::filesystem::copy_options::recursive);
        measure(*options, copy.path());
    }
    return 0;
}
