#pragma once
// The application as benchmarks use it: set up on a fresh data directory, with the full command
// table. A failed setup ends the program, since no figure would mean anything.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "app.hpp"
#include "db/query.hpp"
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

// Steps `sql` to its end with the connection, reading every column of every row as its stored
// type and building nothing: what a command costs beyond it is the cost of the layers above
// SQLite. Gives the number of rows.
template <class... Args>
std::int64_t step_raw(const db::Connection& conn, std::string_view sql, const Args&... args) {
    auto stmt = db::prepare_bound(conn, sql, args...);
    if (!stmt) std::abort();
    sqlite3_stmt* raw = stmt->raw();
    std::int64_t rows = 0;
    const int columns = sqlite3_column_count(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(raw, i)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(raw, i)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(raw, i)); break;
                case SQLITE_TEXT: benchmark::DoNotOptimize(sqlite3_column_text(raw, i)); break;
                default: break;
            }
        }
        ++rows;
    }
    return rows;
}

}  // namespace fennmoor::bench
