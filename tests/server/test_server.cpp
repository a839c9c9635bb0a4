// The loopback test server: the same setup step, embedded page, command table and shell services
// as the window, over HTTP on 127.0.0.1, so that browser tests drive the real core from Chromium.
//
//   fennmoor-test-server [--port N] [--today YYYY-MM-DD]
#include <glib.h>
#include <httplib.h>
#include <malloc.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "app.hpp"
#include "app_dir.hpp"
#include "clock.hpp"
#include "dates.hpp"
#include "ipc/json.hpp"
#include "shell/assets.hpp"
#include "shell/attachment_path.hpp"
#include "shell/memory_at_rest.hpp"
#include "shell/services.hpp"
#include "text/white_space.hpp"

namespace fennmoor {
namespace {

constexpr const char* kJson = "application/json";

// Stands in for the window's dialogs and title: the test queues the dialogs' answers.
class TestPlatform final : public shell::ShellPlatform {
public:
    void queue_answers(const ipc::Json& answers) {
        for (const ipc::Json& answer : answers) answers_.push_back(answer);
    }
    const std::string& title() const { return title_; }

    void open_dialog(const shell::DialogOpenArgs&, std::function<void(std::vector<std::string>)> done) override {
        ipc::Json answer = nullptr;
        if (!answers_.empty()) {
            answer = std::move(answers_.front());
            answers_.pop_front();
        }
        std::vector<std::string> paths;
        if (answer.is_string()) paths.push_back(answer.get<std::string>());
        if (answer.is_array()) {
            for (const ipc::Json& path : answer) {
                if (path.is_string()) paths.push_back(path.get<std::string>());
            }
        }
        done(std::move(paths));
    }
    void set_title(const std::string& title) override { title_ = title; }

private:
    std::deque<ipc::Json> answers_;
    std::string title_ = "Fennmoor";
};

// Sends `body` as it is. A body given to httplib whole is compressed afresh on every request for
// a client that accepts gzip or Brotli; one given with its length never is (but an empty one
// would go without its length, and a kept-alive client would wait for it).
void send_as_is(httplib::Response& res, std::string body, const std::string& media_type) {
    if (body.empty()) return res.set_content(body, media_type);
    auto owned = std::make_shared<const std::string>(std::move(body));
    res.set_content_provider(owned->size(), media_type,
                             [owned](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 return sink.write(owned->data() + offset, length);
                             });
}

void send(httplib::Response& res, ipc::Reply reply) {
    res.status = reply.ok ? 200 : 400;
    send_as_is(res, std::move(reply.json), kJson);
}

// Whether an Accept-Encoding value admits Brotli: a "br" coding without a zero "q".
bool accepts_brotli(std::string_view accepted) {
    while (!accepted.empty()) {
        const auto comma = accepted.find(',');
        const std::string_view coding = accepted.substr(0, comma);
        accepted = comma == std::string_view::npos ? std::string_view() : accepted.substr(comma + 1);
        const auto semicolon = coding.find(';');
        if (text::trim_white_space(coding.substr(0, semicolon)) != "br") continue;
        if (semicolon == std::string_view::npos) return true;
        const auto weight = text::trim_white_space(coding.substr(semicolon + 1));
        return !weight.starts_with("q=") || std::strtod(std::string(weight.substr(2)).c_str(), nullptr) > 0;
    }
    return false;
}

// Whether a request comes from this server's own page: its Host names this server ("127.0.0.1:<port>"
// or "localhost:<port>"), so that no other name that a resolver points at the loopback address
// reaches it, and its Origin, when it has one, is this server's, so that no page of another site
// (nor a sandboxed or local document, whose Origin is "null") runs commands through the browser.
bool from_own_page(const httplib::Request& req, int port) {
    const std::string suffix = ":" + std::to_string(port);
    const auto own = [&](std::string_view value, std::string_view scheme) {
        return value == std::string(scheme) + "127.0.0.1" + suffix ||
               value == std::string(scheme) + "localhost" + suffix;
    };
    if (req.get_header_value_count("Host") != 1 || !own(req.get_header_value("Host"), "")) return false;
    const auto origins = req.get_header_value_count("Origin");
    return origins == 0 || (origins == 1 && own(req.get_header_value("Origin"), "http://"));
}

// GLib's default main context, which the window's main loop turns, turned here on a thread of
// its own while the server runs: the timer that hands back a large reply's memory runs on it.
class DefaultContextThread {
public:
    DefaultContextThread() : loop_(g_main_loop_new(nullptr, FALSE)), thread_([this] { g_main_loop_run(loop_); }) {}
    ~DefaultContextThread() {
        // Quit from inside the loop: a quit before the thread had started it would be lost.
        g_idle_add(
            +[](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            loop_);
        thread_.join();
        g_main_loop_unref(loop_);
    }
    DefaultContextThread(const DefaultContextThread&) = delete;
    DefaultContextThread& operator=(const DefaultContextThread&) = delete;

private:
    GMainLoop* loop_;
    std::thread thread_;
};

struct Options {
    int port = 0;
    std::optional<std::chrono::year_month_day> today;
};

std::optional<Options> parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        const std::string_view value = argv[++i];
        if (arg == "--port") {
            int port = -1;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (error != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
                return std::nullopt;
            }
            options.port = port;
        } else if (arg == "--today") {
            options.today = dates::parse_iso_date(value);
            if (!options.today) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

int serve(const Options& options) {
    // The window answers every command on its main thread, from the main heap. Here each worker
    // thread would answer from an arena of its own, whose top glibc never hands back (malloc_trim
    // trims only the main heap's): a large reply's text stayed resident in every worker that had
    // answered one. The workers take turns, so one heap serves them all as well.
    ::mallopt(M_ARENA_MAX, 1);
    if (options.today) clock::set_fixed_today(*options.today);
    App app;
    if (auto r = setup(app); !r) {
        std::fprintf(stderr, "%s\n", r.error().c_str());
        return kStartFailureStatus;
    }
    const ipc::CommandTable table = build_command_table();
    TestPlatform platform;
    shell::ShellServices services(platform, app);
    shell::MemoryAtRest memory_at_rest(app);
    const DefaultContextThread timers;
    // The window runs every command on its one main thread; the server's worker threads take turns.
    std::mutex one_at_a_time;
    const auto answer = [&](httplib::Response& res, ipc::Reply reply) {
        const auto size = reply.json.size();
        send(res, std::move(reply));
        memory_at_rest.answered(size);
    };

    httplib::Server server;
    int port = -1;  // known once the socket is bound, before the first request
    server.set_pre_routing_handler([&port](const httplib::Request& req, httplib::Response& res) {
        if (from_own_page(req, port)) return httplib::Server::HandlerResponse::Unhandled;
        res.status = 403;
        return httplib::Server::HandlerResponse::Handled;
    });
    server.Post(R"(/ipc/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(one_at_a_time);
        answer(res, ipc::answer(table, app, req.matches[1].str(), req.body));
    });
    server.Post(R"(/shell/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(one_at_a_time);
        services.call(req.matches[1].str(), req.body, [&](const ipc::Reply& reply) { answer(res, reply); });
    });
    server.Post("/test/dialog-answers", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(one_at_a_time);
        const auto answers = ipc::parse_json(req.body);
        if (!answers || !answers->is_array()) {
            return send(res, ipc::error_reply("the dialog answers must be a JSON array"));
        }
        platform.queue_answers(*answers);
        send(res, ipc::Reply{true, "null"});
    });
    server.Get("/test/title", [&](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(one_at_a_time);
        send(res, ipc::Reply{true, ipc::dump_json(ipc::Json(platform.title()))});
    });
    server.Get(R"(/asset/.*)", [&](const httplib::Request& req, httplib::Response& res) {
        // The raw target, not httplib's decoded path: the resolver decodes exactly once.
        std::string_view encoded = req.target;
        encoded.remove_prefix(std::string_view("/asset").size());
        encoded = encoded.substr(0, encoded.find('?'));
        auto dir = resolve_app_dir(app);
        if (!dir) return void(res.status = 404);
        auto file = shell::read_attachment(*dir, encoded);
        if (!file) return void(res.status = file.error().status);
        send_as_is(res, std::move(file->bytes), file->media_type);
    });
    // The assets as the build compressed them; decompressed only for a client without Brotli.
    server.Get(R"(.*)", [&](const httplib::Request& req, httplib::Response& res) {
        const shell::EmbeddedAsset& asset = shell::find_asset(req.path);
        if (const auto policy = shell::policy_for(asset))
            res.set_header("Content-Security-Policy", std::string(*policy));
        res.set_header("Vary", "Accept-Encoding");
        const std::string media_type(asset.media_type);
        if (!accepts_brotli(req.get_header_value("Accept-Encoding"))) {
            return send_as_is(res, shell::decompress(asset), media_type);
        }
        res.set_header("Content-Encoding", "br");
        send_as_is(res, std::string(reinterpret_cast<const char*>(asset.brotli.data()), asset.brotli.size()),
                   media_type);
    });
    // httplib writes a response's headers and its body in two sends; with Nagle's algorithm the
    // body then waits for the client's delayed acknowledgement (40 ms) on a kept-alive connection.
    server.set_tcp_nodelay(true);

    port = options.port ? (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1)
                        : server.bind_to_any_port("127.0.0.1");
    if (port < 0) {
        std::fprintf(stderr, "could not listen on 127.0.0.1:%d\n", options.port);
        return kStartFailureStatus;
    }
    std::printf("listening on http://127.0.0.1:%d\n", port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : kStartFailureStatus;
}

}  // namespace
}  // namespace fennmoor

int main(int argc, char** argv) {
    const auto options = fennmoor::parse_options(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: fennmoor-test-server [--port N] [--today YYYY-MM-DD]\n");
        return 2;
    }
    return fennmoor::serve(*options);
}
