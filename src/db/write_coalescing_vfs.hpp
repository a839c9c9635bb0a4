#pragma once
// A file layer for SQLite that gathers a database file's consecutive writes into large ones.
// SQLite writes a database page by page; a file written from start to end (a backup copy) would
// otherwise cost one system call for every page. Reads, size queries, truncation, syncs,
// file controls and unlocks first write out what is gathered, so SQLite sees the same file it would without it.
#include <sqlite3.h>

namespace fennmoor::db {

// The name to open a database with (sqlite3_open_v2's last argument); registered on first use,
// never as the default.
const char* write_coalescing_vfs();

}  // namespace fennmoor::db
