#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <thread>

#include "shell/window/window_support.hpp"
#include "support/temp_dir.hpp"

extern char** environ;

namespace fennmoor::testing {
namespace {

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The real fennmoor program, started with a data folder and a home of its own.
class FennmoorProcess {
public:
    explicit FennmoorProcess(const std::filesystem::path& base) : base_(base) {
        std::vector<std::string> env = {"XDG_DATA_HOME=" + (base / "data").string(), "HOME=" + (base / "home").string(),
                                        "XDG_CACHE_HOME=" + (base / "cache").string(), "NO_COLOR=1",
                                        "FENNMOOR_LOG=info,shell=debug"};
        for (char** e = environ; *e; ++e) {
            const std::string_view var = *e;
            if (var.starts_with("DISPLAY=") || var.starts_with("XAUTHORITY=") || var.starts_with("PATH=")) {
                env.emplace_back(var);
            }
        }
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const char* bin = std::getenv("FENNMOOR_BIN");
        std::string program = bin ? bin : "fennmoor";
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (base / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (base / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~FennmoorProcess() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    int pid() const { return pid_; }
    std::filesystem::path data_dir() const { return base_ / "data" / "com.brackmerefarm.fennmoor"; }
    std::string standard_error() const { return read_all(base_ / "stderr"); }
    std::string log() const {
        std::string text;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(data_dir() / "logs", ec)) {
            text += read_all(entry.path());
        }
        return text;
    }

    // The exit status, once the process has ended within the time.
    std::optional<int> wait(std::chrono::seconds timeout = 60s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!status_ && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            } else {
                std::this_thread::sleep_for(20ms);
            }
        }
        return status_;
    }

private:
    std::filesystem::path base_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

bool eventually(const std::function<bool()>& condition, std::chrono::seconds timeout = 60s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

TEST(FennmoorProcess, AFirstStartShowsThePageAnswersItsCommandAndExitsZeroWhenTheWindowCloses) {
    TempDir tmp;
    FennmoorProcess app(tmp.path());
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
    EXPECT_EQ(app.wait(), 0) << app.standard_error();
}

TEST(FennmoorProcess, ALogsEntryThatIsAPlainFileStopsTheStartWithStatus101) {
    TempDir tmp;
    const auto data_dir = tmp.path() / "data" / "com.brackmerefarm.fennmoor";
    std::filesystem::create_directories(data_dir);
    std::ofstream(data_dir / "logs") << "not a folder";

    FennmoorProcess app(tmp.path());
    EXPECT_EQ(app.wait(), 101);
    EXPECT_EQ(app.standard_error(), "Failed to setup app: error encountered during setup hook: Not a directory (os error 20)\n");
    EXPECT_FALSE(std::filesystem::exists(data_dir / "fennmoor.db"));
}

}  // namespace
}  // namespace fennmoor::testing
