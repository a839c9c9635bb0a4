#pragma once
// A database's pages kept in memory and copied back over it: runs that each start from the same
// rows put them back in one page copy instead of writing them again. Header only, for the fuzzers
// too.
#include <sqlite3.h>

#include <optional>
#include <string>

namespace fennmoor::testing {

// Copies every page of `from` over `to`; SQLite's reason when it cannot.
inline std::optional<std::string> copy_database(sqlite3* to, sqlite3* from) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return std::string(sqlite3_errmsg(to));
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) return std::string(sqlite3_errstr(rc));
    return std::nullopt;
}

class DbSnapshot {
public:
    DbSnapshot() = default;
    DbSnapshot(const DbSnapshot&) = delete;
    DbSnapshot& operator=(const DbSnapshot&) = delete;
    ~DbSnapshot() { sqlite3_close(copy_); }

    // Keeps the pages of `live` as they are now.
    std::optional<std::string> take(sqlite3* live) {
        if (!copy_ && sqlite3_open(":memory:", &copy_) != SQLITE_OK) return std::string("no in-memory database");
        if (auto failed = copy_database(copy_, live)) return failed;
        changes_at_restore_ = sqlite3_total_changes64(live);
        return std::nullopt;
    }

    // Puts the kept pages back over `live`, unless nothing was written on it since they were
    // taken or last put back: most refused writes leave nothing to undo.
    std::optional<std::string> restore(sqlite3* live) {
        if (sqlite3_total_changes64(live) == changes_at_restore_) return std::nullopt;
        if (auto failed = copy_database(live, copy_)) return failed;
        changes_at_restore_ = sqlite3_total_changes64(live);
        return std::nullopt;
    }

private:
    sqlite3* copy_ = nullptr;
    sqlite3_int64 changes_at_restore_ = -1;
};

}  // namespace fennmoor::testing
