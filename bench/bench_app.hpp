#pragma once
// The application as benchmarks use it: set up on a fresh data directory, with the full command
// table. A failed setup ends the program, since no figure would mean anything.
#include <cstdlib>
#include <optional>

#include "app.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::bench {

struct BenchApp {
    testing::TempDir tmp;
    App app;
    ipc::CommandTable table = build_command_table();

    BenchApp() {
        const auto folder = tmp.path();
        app.app_data_folder = [folder] { return std::optional(folder); };
        if (!setup(app)) std::abort();
    }
};

}  // namespace fennmoor::bench
