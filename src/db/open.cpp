#include "db/open.hpp"

#include "db/app_dir.hpp"
#include "db/migrations.hpp"
#include "db/sql_functions.hpp"
#include "log/logging.hpp"

namespace fennmoor::db {

Result<void> apply_pragmas(const Connection& conn) {
    // journal_mode answers with a row, so each pragma is stepped as a statement of its own. The busy
    // timeout comes first: switching a fresh file to WAL takes a lock that a second instance
    // starting at the same moment may hold, and only a set timeout makes this one wait for it.
    for (const char* sql : {"PRAGMA busy_timeout = 5000", "PRAGMA journal_mode = 'WAL'", "PRAGMA foreign_keys = 'ON'",
                            "PRAGMA synchronous = 'NORMAL'"}) {
        auto stmt = conn.prepare(sql);
        if (!stmt) return std::unexpected(stmt.error());
        if (auto r = stmt->run(); !r) return r;
    }
    return {};
}

Result<DbHandle> init(const App& app) {
    auto dir = resolve_app_dir(app);
    if (!dir) return std::unexpected(dir.error());
    const auto file = *dir / "fennmoor.db";
    logging::info("opening database", {logging::display("db", file.string())});
    auto conn = Connection::open(file);
    if (!conn) return std::unexpected(conn.error());
    if (auto r = apply_pragmas(*conn); !r) return std::unexpected(r.error());
    if (auto r = register_sql_functions(*conn); !r) return std::unexpected(r.error());
    if (auto r = run_migrations(*conn, builtin_migrations()); !r) return std::unexpected(r.error());
    return std::make_shared<Db>(std::move(*conn));
}

}  // namespace fennmoor::db
