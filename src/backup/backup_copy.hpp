#pragma once
// A consistent copy of the open database, made with SQLite's online backup API.
#include <filesystem>

#include "db/handle.hpp"

namespace fennmoor::db {

// Copies the main database of `source` into `file` as one database file of its own (no side
// files): the copy holds every transaction committed on the file when it is taken, those still in
// the write-ahead log included, while other readers keep their snapshots. `file` is a new name
// that nothing else writes (the backup's temporary); it is synced when this returns, and removed
// again when the copy fails. `source` must be held (Db's lock) for the whole call and be in no
// transaction; the destination's handle is opened only for the copy.
Result<void> copy_database(const Connection& source, const std::filesystem::path& file);

}  // namespace fennmoor::db
