#include "db/backup_copy.hpp"

#include <string>

#include "db/write_coalescing_vfs.hpp"

namespace fennmoor::db {
namespace {

AppError copy_error(sqlite3* conn, int code) {
    return AppError::io(conn ? std::string(sqlite3_errmsg(conn)) : std::string(sqlite3_errstr(code)));
}

// Closes the destination and removes what it wrote unless the copy was renamed into place.
class Destination {
public:
    explicit Destination(std::filesystem::path path) : path_(std::move(path)) {}
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    ~Destination() {
        close();
        if (!kept_) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }

    Result<void> open() {
        // A part left by an earlier copy that did not finish is never a database to keep.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        // The copy writes the file from its first page to its last: gathered, a large database
        // costs one write for every 64 KiB instead of one for every page.
        const int rc = sqlite3_open_v2(path_.c_str(), &conn_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                       write_coalescing_vfs());
        if (rc != SQLITE_OK) return std::unexpected(copy_error(conn_, rc));
        // The file is new and is removed on failure, so it needs no rollback journal of its own.
        if (int r = sqlite3_exec(conn_, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr); r != SQLITE_OK) {
            return std::unexpected(copy_error(conn_, r));
        }
        return {};
    }
    Result<void> close() {
        if (!conn_) return {};
        const int rc = sqlite3_close(std::exchange(conn_, nullptr));
        if (rc != SQLITE_OK) return std::unexpected(copy_error(nullptr, rc));
        return {};
    }
    sqlite3* conn() const { return conn_; }
    const std::filesystem::path& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    sqlite3* conn_ = nullptr;
    bool kept_ = false;
};

}  // namespace

Result<void> copy_database(const Connection& source, const std::filesystem::path& destination) {
    auto temporary = destination;
    temporary.replace_filename("." + destination.filename().string() + ".part");
    Destination copy(temporary);
    if (auto opened = copy.open(); !opened) return opened;

    sqlite3_backup* backup = sqlite3_backup_init(copy.conn(), "main", source.raw(), "main");
    if (!backup) return std::unexpected(copy_error(copy.conn(), SQLITE_ERROR));
    // One step copies every page under one read transaction of the source: the copy is one
    // snapshot. The destination commits once, synchronously, so the file is on disk before its
    // rename.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) return std::unexpected(copy_error(copy.conn(), stepped));
    if (finished != SQLITE_OK) return std::unexpected(copy_error(copy.conn(), finished));
    // The copied header says write-ahead log, as the source's does; a backup is one file that
    // opens without side files, wherever it is kept.
    if (int r = sqlite3_exec(copy.conn(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr); r != SQLITE_OK) {
        return std::unexpected(copy_error(copy.conn(), r));
    }
    if (auto closed = copy.close(); !closed) return closed;

    std::error_code ec;
    std::filesystem::rename(temporary, destination, ec);
    if (ec) return std::unexpected(AppError::io(ec));
    copy.keep();
    return {};
}

}  // namespace fennmoor::db
