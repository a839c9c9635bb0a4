#pragma once
// A file layer for SQLite that turns a copy's page-by-page reads and writes of a database file into
// large ones. SQLite reads and writes a database one page at a time; a backup reads its source from
// the first page to the last and writes its copy the same way, which would otherwise cost one
// system call for every page on each side. A file opened through the layer behaves exactly as
// the default layer's until it is asked for one of the two modes below.
#include <sqlite3.h>

namespace fennmoor::db {

class WriteBehind;

// The name to open a database with (sqlite3_open_v2's last argument); registered on first use,
// never as the default. Null when it could not be registered: the default layer serves then.
const char* sequential_io_vfs();

// From now on the main database file of `conn` hands its writes to `writes`, which makes them
// behind SQLite's back in large ones; reads, size queries, truncation, syncs, file controls (but
// a size hint), unlocks and the close first wait for them to be in the file, so SQLite sees the
// same file it would without it. For a file no other connection reads while it is written (a
// copy being made). `writes` must outlive the connection. False when the file was not opened
// through the layer.
bool write_behind(sqlite3* conn, WriteBehind& writes);

// While on, the main database file of `conn` answers a read from a 256 KiB read around it, kept
// until a read outside it, a write, a truncation or a sync; and once the connection is given a map
// size (PRAGMA mmap_size, which the layer then keeps from the wrapped one: nothing is mapped), SQLite
// fetches its pages in place from those reads instead of copying them. Only for a run of reads
// within one read transaction (a backup's): the file's pages that the transaction's snapshot
// reads from it do not change under it, while another connection's checkpoint may change the file
// between two transactions. Off drops what is kept.
void read_ahead(sqlite3* conn, bool on);

}  // namespace fennmoor::db
