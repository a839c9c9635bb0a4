#pragma once
// The database's own files: the database and the -wal, -shm and -journal that SQLite keeps beside
// it. Nothing but the connection may open them: on Linux, closing any other descriptor of the file
// drops every lock the process holds on it, and the next program to close the database then
// believes it is the last and removes the write-ahead log still in use, with the writes it holds.
#include <sys/stat.h>

#include <filesystem>

namespace fennmoor::db {

// Whether the file at `path`, whose metadata `info` stat gave, is one of the own files of the
// database `database`: by device and inode against each of them that exists, so that hard links,
// symlinks and other spellings are caught, and by name in the database's folder, so that one that
// SQLite makes between this look and the caller's open is too. Looks with stat and realpath only;
// opens nothing.
bool is_database_file(const std::filesystem::path& database, const std::filesystem::path& path,
                      const struct stat& info);

}  // namespace fennmoor::db
