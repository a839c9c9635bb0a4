/*
 * Spawns the server with its standard output on a pipe, reads that pipe until the ready line gives
 * the URL, and ends and reaps the child on kill_now or destruction. The constructor blocks until
 * the line arrives or the output ends.
 */
#include "support/server_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

extern char** environ;

namespace fennmoor::testing {

ServerProcess::ServerProcess(const std::string& program, const std::filesystem::path& data_home,
                             std::vector<std::string> args) {
    int out[2];
    // Close-on-exec, so that a server started at the same moment from another thread never holds
    // this one's pipe open.
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on descriptor 1 doesn't inherit close-on-exec, so it survives into the server.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string xdg = "XDG_DATA_HOME=" + data_home.string();
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(xdg.data());
    envp.push_back(nullptr);
    std::string path = program;
    std::vector<char*> argv = {path.data()};
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent's write end has to be closed by now; otherwise a server that exits early would
    // never bring end of file, and the loop would hang.
    FILE* lines = ::fdopen(out[0], "r");
    char line[512];
    while (pid_ > 0 && std::fgets(line, sizeof line, lines)) {
        const std::string_view text = line;
        if (text.starts_with("listening on ")) {
            // The prefix is 13 characters long: in "listening on abc" the newline is at 16,
            // leaving 3 characters.
            url_ = std::string(text.substr(13, text.find('\n') - 13));
            break;
        }
    }
    reader_ = lines;  // kept open so that the server's later output never meets a closed pipe
}

void ServerProcess::kill_now() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Keeps the destructor from signalling a process id that the system may have reused.
    pid_ = -1;
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    if (reader_) std::fclose(reader_);
}

}  // namespace fennmoor::testing
