#include "db/open.hpp"

#include <chrono>
#include <string>
#include <thread>

#include "db/migrations.hpp"
#include "db/sql_functions.hpp"
#include "log/logging.hpp"

namespace fennmoor::db {

namespace {

constexpr int kBusyTimeoutMs = 5000;
// SQLite's default page cache, 2 MiB, holds a ten-year farm's task or planting table but not a
// hundred-year one's, so there every list read each of its pages from the file again, one system
// call per page, and the sort of the whole task list spilled to temporary files (the sorter keeps
// no more in memory than the cache may hold). 64 MiB keeps them and the sort in memory; the cache
// fills only as pages are read.
constexpr int kCacheKib = 64 * 1024;

// Switching a fresh file to WAL reads it first, then upgrades to the write lock. When a second
// instance does the same at the same moment, SQLite refuses one of the two upgrades at once, without
// the busy handler (waiting there could deadlock both), so the switch is retried here for as long as
// the busy timeout would have waited.
Result<void> switch_to_wal(const Connection& conn) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        auto stmt = conn.prepare("PRAGMA journal_mode = 'WAL'");
        if (!stmt) return forward_error(stmt);
        auto switched = stmt->run();
        if (switched || sqlite3_errcode(conn.raw()) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline)
            return switched;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

Result<void> run_pragma(const Connection& conn, const std::string& sql) {
    auto stmt = conn.prepare(sql);
    if (!stmt) return forward_error(stmt);
    return stmt->run();
}

}  // namespace

Result<void> apply_pragmas(const Connection& conn) {
    // journal_mode answers with a row, so each pragma is stepped as a statement of its own. The busy
    // timeout comes first, so that every later step waits for a second instance starting at the
    // same moment instead of failing.
    if (auto r = run_pragma(conn, "PRAGMA busy_timeout = " + std::to_string(kBusyTimeoutMs)); !r) return r;
    if (auto r = switch_to_wal(conn); !r) return r;
    for (const char* sql : {"PRAGMA foreign_keys = 'ON'", "PRAGMA synchronous = 'NORMAL'"})
        if (auto r = run_pragma(conn, sql); !r) return r;
    return run_pragma(conn, "PRAGMA cache_size = -" + std::to_string(kCacheKib));
}

Result<DbHandle> init(const std::filesystem::path& file) {
    logging::info("opening database", {logging::display("db", file.string())});
    auto conn = Connection::open(file);
    if (!conn) return forward_error(conn);
    if (auto r = apply_pragmas(*conn); !r) return forward_error(r);
    if (auto r = register_sql_functions(*conn); !r) return forward_error(r);
    if (auto r = run_migrations(*conn, builtin_migrations()); !r) return forward_error(r);
    return std::make_shared<Db>(std::move(*conn));
}

}  // namespace fennmoor::db
