#pragma once
// A consistent copy of the open database, made with SQLite's online backup API.
#include <filesystem>

#include "db/handle.hpp"

namespace fennmoor::db {

// Copies the main database of `source` into `destination` as one database file of its own (no
// side files): the copy holds every transaction committed on the file when it is taken, those still
// in the write-ahead log included, while other readers keep their snapshots. It is written under
// a temporary name beside `destination`, synced, renamed, and the folder synced, so `destination`
// is either the old file or a whole new one, on disk when this returns. `source` must be held
// (Db's lock) for the whole call and be in no transaction; the destination's handle is opened only
// for the copy.
Result<void> copy_database(const Connection& source, const std::filesystem::path& destination);

}  // namespace fennmoor::db
