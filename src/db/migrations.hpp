#pragma once
// The ordered schema migrations and the runner that keeps refinery_schema_history.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "db/handle.hpp"
#include "error.hpp"

namespace fennmoor::db {

struct Migration {
    std::int32_t version;
    std::string name;  // the part after "V<n>__"
    std::string sql;

    std::string full_name() const { return "V" + std::to_string(version) + "__" + name; }
    // SipHash-1-3 (zero key) over name, 0xFF, version (i32 LE), sql, 0xFF.
    std::uint64_t checksum() const;
};

// The seven scripts compiled into the program.
const std::vector<Migration>& builtin_migrations();

// Applies the pending migrations of `migrations` (in ascending version order, whatever their
// order here). The run holds the write lock from the history read to the end; inside it, each
// script is a unit of its own and its history row a second one, so a failing script is undone
// whole while the ones before it stay applied. Fails with AppError::Migration.
Result<void> run_migrations(const Connection& conn, std::span<const Migration> migrations);

}  // namespace fennmoor::db
