#pragma once
// The real fennmoor program as a process of its own, with a data folder, a cache and a home under
// one base folder, showing its window on the display of the caller (Xvfb).
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace fennmoor::testing {

using namespace std::chrono_literals;

class FennmoorProcess {
public:
    // Starts `program` (by default the one FENNMOOR_BIN names, else "fennmoor" on the path) with
    // the log filter `log_filter`; its standard output and error go to files under `base`.
    FennmoorProcess(const std::filesystem::path& base, const std::string& log_filter, std::string program = {});
    // Kills the program when it has not ended yet.
    ~FennmoorProcess();
    FennmoorProcess(const FennmoorProcess&) = delete;
    FennmoorProcess& operator=(const FennmoorProcess&) = delete;

    pid_t pid() const { return pid_; }
    std::filesystem::path data_dir() const { return base_ / "data" / "com.brackmerefarm.fennmoor"; }
    std::string standard_output() const;
    std::string standard_error() const;
    // Every daily log file of the data folder, one after the other.
    std::string log() const;

    // The exit status, once the process has ended within the time.
    std::optional<int> wait(std::chrono::seconds timeout = 60s);

private:
    std::filesystem::path base_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace fennmoor::testing
