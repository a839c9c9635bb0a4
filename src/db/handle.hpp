#pragma once
// Db: the one SQLite connection of the process behind one plain mutex. Every command runs its
// whole database work inside one with_conn call, so no two commands' statements interleave.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "db/statement.hpp"
#include "error.hpp"

namespace fennmoor::db {

class Connection {
public:
    // Opens read-write, creating the file, with URI names and without SQLite's own mutex.
    static Result<Connection> open(const std::filesystem::path& file);
    Connection(Connection&& other) noexcept
        : conn_(std::exchange(other.conn_, nullptr)), cache_(std::move(other.cache_)) {}
    Connection& operator=(Connection&&) = delete;
    ~Connection();

    sqlite3* raw() const { return conn_; }
    // The statement for `sql`, prepared once and kept for the connection's life: later calls
    // with the same text reuse it. A text whose statement is still in use (a read inside a read
    // of the same text) gets a fresh one of its own.
    Result<Statement> prepare(std::string_view sql) const;
    // Runs a batch of statements separated by semicolons (trigger bodies included).
    Result<void> exec(const std::string& sql) const;
    std::int64_t last_insert_rowid() const { return sqlite3_last_insert_rowid(conn_); }
    int changes() const { return sqlite3_changes(conn_); }
    // Ends a read that no statement and no transaction holds any longer (see handle.cpp).
    void end_stray_read() const;
    // Frees the page cache's pages that no statement holds: the next read takes them from the
    // file again.
    void release_cache() const { sqlite3_db_release_memory(conn_); }

private:
    struct Cached {
        sqlite3_stmt* stmt;
        bool in_use;
        bool columns_checked;
    };
    explicit Connection(sqlite3* conn) : conn_(conn) {}
    sqlite3* conn_;
    // Only ever touched under Db's mutex, like the connection itself. Map nodes do not move, so
    // a lease's flag stays where it points.
    mutable std::map<std::string, Cached, std::less<>> cache_;
};

// Holds the database's write lock from begin() (waiting up to the busy timeout for another
// process's write); rolls back unless commit() ran.
class Transaction {
public:
    static Result<Transaction> begin(const Connection& conn);
    Transaction(Transaction&& other) noexcept : conn_(std::exchange(other.conn_, nullptr)) {}
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();
    Result<void> commit();

private:
    explicit Transaction(const Connection* conn) : conn_(conn) {}
    const Connection* conn_;
};

class Db {
public:
    explicit Db(Connection conn) : conn_(std::move(conn)) {}

    template <class Work>
    auto with_conn(Work&& work) -> decltype(work(std::declval<Connection&>())) {
        std::lock_guard lock(mutex_);
        // After the work's own statements and transactions are gone.
        struct EndStrayRead {
            const Connection& conn;
            ~EndStrayRead() { conn.end_stray_read(); }
        } end_stray_read{conn_};
        return work(conn_);
    }

private:
    std::mutex mutex_;
    Connection conn_;
};

using DbHandle = std::shared_ptr<Db>;

}  // namespace fennmoor::db
