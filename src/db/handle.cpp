#include "db/handle.hpp"

#include "db/sequential_io_vfs.hpp"

namespace fennmoor::db {

// SQLite 3.40 leaves the connection in a read transaction after a statement that a trigger made
// write to an FTS5 table fails at its end (a foreign key refusal), although the statement is
// reset and autocommit is on. The connection then goes on reading its old snapshot, and its next
// write fails at once with "database is locked" once another instance has written. With no
// statement running and no transaction begun, a transaction still open is that leftover.
void Connection::end_stray_read() const {
    if (sqlite3_txn_state(conn_, nullptr) == SQLITE_TXN_NONE || !sqlite3_get_autocommit(conn_)) return;
    for (auto* stmt = sqlite3_next_stmt(conn_, nullptr); stmt; stmt = sqlite3_next_stmt(conn_, stmt)) {
        if (sqlite3_stmt_busy(stmt)) return;
    }
    (void)exec("BEGIN; ROLLBACK");
}

Result<Connection> Connection::open(const std::filesystem::path& file) {
    sqlite3* conn = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    // Through the layer a backup reads the file in large reads; it is the default layer otherwise.
    const int rc = sqlite3_open_v2(file.c_str(), &conn, flags, sequential_io_vfs());
    if (rc != SQLITE_OK) {
        std::string message = conn ? sqlite3_errmsg(conn) : sqlite3_errstr(rc);
        sqlite3_close(conn);
        return std::unexpected(AppError::database(message + ": " + file.string()));
    }
    sqlite3_extended_result_codes(conn, 0);
    return Connection(conn);
}

Connection::~Connection() {
    for (auto& [sql, cached] : cache_) sqlite3_finalize(cached.stmt);
    if (conn_) sqlite3_close_v2(conn_);
}

Result<Statement> Connection::prepare(std::string_view sql) const {
    auto at = cache_.find(sql);
    if (at != cache_.end()) {
        if (at->second.in_use) return Statement::prepare(conn_, sql);
        at->second.in_use = true;
        return Statement::lease(conn_, at->second.stmt, at->second.in_use, at->second.columns_checked);
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare_v3(conn_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return std::unexpected(sqlite_error(conn_, rc));
    }
    auto& cached = cache_.emplace(std::string(sql), Cached{stmt, true, false}).first->second;
    return Statement::lease(conn_, stmt, cached.in_use, cached.columns_checked);
}

Result<void> Connection::exec(const std::string& sql) const {
    char* message = nullptr;
    const int rc = sqlite3_exec(conn_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return std::unexpected(AppError::database(text));
    }
    return {};
}

Result<Transaction> Transaction::begin(const Connection& conn) {
    // The write lock is taken at the start: a transaction that read first and wrote later could
    // not wait for another instance's write, it would fail at once.
    if (auto r = conn.exec("BEGIN IMMEDIATE"); !r) return forward_error(r);
    return Transaction(&conn);
}

Transaction::~Transaction() {
    if (conn_) (void)conn_->exec("ROLLBACK");
}

Result<void> Transaction::commit() {
    auto r = conn_->exec("COMMIT");
    if (r) conn_ = nullptr;
    return r;
}

}  // namespace fennmoor::db
