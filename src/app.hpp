#pragma once
// Building the application: the setup step, the command table and the process's run.
#include <expected>
#include <string>

#include "app_handle.hpp"
#include "ipc/dispatch.hpp"

namespace fennmoor {

inline constexpr int kStartFailureStatus = 101;
inline constexpr const char* kSetupFailurePrefix = "Failed to setup app: error encountered during setup hook: ";

// The setup step: data directory, logs folder, logging, the start line, the database, and the
// database handle registered on `app`. On failure: the complete text for standard error.
std::expected<void, std::string> setup(App& app);

// Every command of the core, registered once.
ipc::CommandTable build_command_table();

// The process: builds the application, runs it, and returns the exit status.
int run(int argc, char** argv);

}  // namespace fennmoor
