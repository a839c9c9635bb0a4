#include "backup/backup_copy.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "db/sequential_io_vfs.hpp"
#include "db/write_behind.hpp"

namespace fennmoor::db {
namespace {

AppError copy_error(sqlite3* conn, int code) {
    return AppError::io(conn ? std::string(sqlite3_errmsg(conn)) : std::string(sqlite3_errstr(code)));
}

Result<void> run(sqlite3* conn, const char* sql) {
    if (int rc = sqlite3_exec(conn, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        return std::unexpected(copy_error(conn, rc));
    }
    return {};
}

// One read transaction of the source around every step of the copy, so that the steps together
// copy one snapshot; without it each step would open and close one of its own.
class Snapshot {
public:
    explicit Snapshot(sqlite3* conn) : conn_(conn) {}
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot() {
        if (open_) (void)run(conn_, "ROLLBACK");
    }
    Result<void> begin() {
        if (auto begun = run(conn_, "BEGIN"); !begun) return begun;
        open_ = true;
        return run(conn_, "SELECT count(*) FROM sqlite_schema");
    }
    Result<void> end() {
        open_ = false;
        return run(conn_, "COMMIT");
    }

private:
    sqlite3* conn_;
    bool open_ = false;
};

// Reads of the source come in 256 KiB reads for as long as this lives, and its pages are used
// where those reads put them (SQLite takes them as pages of a mapped file, the layer never maps
// it); it lives inside the snapshot, so nothing it reads can change under it.
class ReadAhead {
public:
    explicit ReadAhead(sqlite3* conn) : conn_(conn) {
        map_size_ = map_size();
        read_ahead(conn_, true);
        // Any map size turns SQLite's fetches on; the layer keeps it from the file below. Should
        // the pragma fail, the pages are read into SQLite's own instead, as they always can be.
        (void)run(conn_, "PRAGMA main.mmap_size = 1073741824");
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead() {
        (void)run(conn_, ("PRAGMA main.mmap_size = " + std::to_string(map_size_)).c_str());
        read_ahead(conn_, false);
    }

private:
    sqlite3_int64 map_size() const {
        sqlite3_int64 size = -1;  // asks
        if (sqlite3_file_control(conn_, "main", SQLITE_FCNTL_MMAP_SIZE, &size) != SQLITE_OK || size < 0) return 0;
        return size;
    }
    sqlite3* conn_;
    sqlite3_int64 map_size_ = 0;
};

// The copy under its temporary name: the connection that makes it, and a descriptor of the same
// file for what SQLite is not asked to do (the writes, behind it; the header; the syncs).
// Unless kept, the file is removed when this goes.
class Destination {
public:
    explicit Destination(std::filesystem::path path) : path_(std::move(path)) {}
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    ~Destination() {
        (void)close_connection();
        writes_.reset();
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }

    Result<void> open() {
        const int rc =
            sqlite3_open_v2(path_.c_str(), &conn_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            sequential_io_vfs());
        if (rc != SQLITE_OK) return std::unexpected(copy_error(conn_, rc));
        // The file is new and is removed on failure, so it needs no rollback journal of its own,
        // and it is synced by finish(), when it is whole. A small cache keeps the pages on their
        // way through in the processor's cache.
        if (auto set = run(conn_, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = 100");
            !set) {
            return set;
        }
        fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0) return std::unexpected(AppError::os(errno));
        // The copy writes the file from its first page to its last: its pages go out in large
        // writes on threads of their own, and the disk makes them durable while the copy goes on.
        writes_ = std::make_unique<WriteBehind>(fd_);
        (void)write_behind(conn_, *writes_);
        return {};
    }
    Result<void> close_connection() {
        if (!conn_) return {};
        const int rc = sqlite3_close(std::exchange(conn_, nullptr));
        if (rc != SQLITE_OK) return std::unexpected(copy_error(nullptr, rc));
        return {};
    }
    // The copied header says write-ahead log, as the source's does; a backup is one file that
    // opens without side files, wherever it is kept. Bytes 18 and 19 (the write and read
    // versions) at 1 say rollback journal, as the journal mode DELETE would write them.
    Result<void> finish() const {
        if (const int error = writes_->finish(); error != 0) {
            return std::unexpected(AppError::os(error));
        }
        constexpr unsigned char kRollbackJournal[2] = {1, 1};
        if (::pwrite(fd_, kRollbackJournal, sizeof kRollbackJournal, 18) != sizeof kRollbackJournal) {
            return std::unexpected(AppError::os(errno));
        }
        if (::fdatasync(fd_) != 0) return std::unexpected(AppError::os(errno));
        return {};
    }
    sqlite3* conn() const { return conn_; }
    void keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    sqlite3* conn_ = nullptr;
    int fd_ = -1;
    std::unique_ptr<WriteBehind> writes_;
    bool kept_ = false;
};

Result<void> copy_pages(sqlite3* source, const Destination& copy) {
    sqlite3_backup* backup = sqlite3_backup_init(copy.conn(), "main", source, "main");
    if (!backup) return std::unexpected(copy_error(copy.conn(), SQLITE_ERROR));
    int stepped = SQLITE_OK;
    {
        ReadAhead ahead(source);
        stepped = sqlite3_backup_step(backup, -1);  // every page in one step
    }
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) return std::unexpected(copy_error(copy.conn(), stepped));
    if (finished != SQLITE_OK) return std::unexpected(copy_error(copy.conn(), finished));
    return {};
}

}  // namespace

Result<void> copy_database(const Connection& source, const std::filesystem::path& file) {
    Destination copy(file);
    if (auto opened = copy.open(); !opened) return opened;
    Snapshot snapshot(source.raw());
    if (auto begun = snapshot.begin(); !begun) return begun;
    if (auto copied = copy_pages(source.raw(), copy); !copied) return copied;
    if (auto ended = snapshot.end(); !ended) return ended;
    if (auto closed = copy.close_connection(); !closed) return closed;
    if (auto finished = copy.finish(); !finished) return finished;
    copy.keep();
    return {};
}

}  // namespace fennmoor::db
