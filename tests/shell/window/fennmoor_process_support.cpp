/*
 * Runs the program under test as a child process and reads back what it leaves behind. The
 * constructor builds a small environment, sends standard output and error to files and spawns the
 * child. The readers open the files afresh on each call, so a caller can poll while the child
 * runs. wait() and the destructor share the recorded exit status: once it is set, the child is
 * neither signalled nor waited for again.
 */
#include "shell/window/fennmoor_process_support.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace fennmoor::testing {
namespace {

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

FennmoorProcess::FennmoorProcess(const std::filesystem::path& base, const std::string& log_filter, std::string program)
    : base_(base) {
    std::vector<std::string> env = {"XDG_DATA_HOME=" + (base / "data").string(), "HOME=" + (base / "home").string(),
                                    "XDG_CACHE_HOME=" + (base / "cache").string(), "NO_COLOR=1",
                                    "FENNMOOR_LOG=" + log_filter};
    // Of the caller's variables only the display, session bus and search path ones pass through,
    // so its own XDG_DATA_HOME or log filter cannot compete with the entries above.
    for (char** e = environ; *e; ++e) {
        const std::string_view var = *e;
        if (var.starts_with("DISPLAY=") || var.starts_with("XAUTHORITY=") || var.starts_with("PATH=") ||
            var.starts_with("DBUS_SESSION_BUS_ADDRESS=")) {
            env.emplace_back(var);
        }
    }
    // envp points into the strings of env, so env must stay unchanged until the spawn.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (program.empty()) {
        const char* bin = std::getenv("FENNMOOR_BIN");
        program = bin ? bin : "fennmoor";
    }
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (base / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (base / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

FennmoorProcess::~FennmoorProcess() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string FennmoorProcess::standard_output() const { return read_all(base_ / "stdout"); }
std::string FennmoorProcess::standard_error() const { return read_all(base_ / "stderr"); }

std::string FennmoorProcess::log() const {
    std::string text;
    std::error_code ec;
    // With ec given, a folder that does not exist yet yields no entries instead of throwing, so
    // early polls get an empty text.
    for (const auto& entry : std::filesystem::directory_iterator(data_dir() / "logs", ec)) {
        text += read_all(entry.path());
    }
    return text;
}

std::optional<int> FennmoorProcess::wait(std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_ && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // A death by signal is given as 128 plus its number: SIGKILL, 9, gives 137.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else {
            std::this_thread::sleep_for(20ms);
        }
    }
    return status_;
}

}  // namespace fennmoor::testing
