#pragma once
// The test server as a process of its own, on the data folder given, stopped when this goes.
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fennmoor::testing {

class ServerProcess {
public:
    // Starts `program` with `args` and XDG_DATA_HOME set to `data_home`, and waits for its ready line.
    ServerProcess(const std::string& program, const std::filesystem::path& data_home, std::vector<std::string> args);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    pid_t pid() const { return pid_; }
    // "http://127.0.0.1:<port>" from the ready line; empty when the server did not start.
    const std::string& url() const { return url_; }
    // Ends the server with SIGKILL, as a crash or a power cut would, and waits for it to be gone.
    void kill_now();

private:
    pid_t pid_ = -1;
    FILE* reader_ = nullptr;
    std::string url_;
};

}  // namespace fennmoor::testing
