#pragma once
// The tables each command reads and writes, recorded from the statements it runs: every command
// is called on a fresh database, first to fill its tables, then again on the filled tables (an
// upsert also as an update, a checked text with each of its values), and the deletes last. Each
// statement's tables are what SQLite's authorizer reports while preparing it, so its triggers,
// the cascades of its foreign keys and the tables behind its views are counted as its own.
#include <expected>
#include <map>
#include <set>
#include <string>

#include "ipc/dispatch.hpp"

namespace fennmoor::tools {

struct TableAccess {
    std::set<std::string> reads;
    std::set<std::string> writes;
};

using TableAccessMap = std::map<std::string, TableAccess>;

// Every command of `table` with its tables; an error names the commands that no call answered
// (their statements would go unrecorded).
std::expected<TableAccessMap, std::string> record_table_access(const ipc::CommandTable& table);

// The page's generated/tables.ts.
std::string table_access_file(const TableAccessMap& access);

}  // namespace fennmoor::tools
