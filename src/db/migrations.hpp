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
// order here). Each script runs in a transaction of its own and its history row in a second.
// Fails with AppError::Migration.
Result<void> run_migrations(const Connection& conn, std::span<const Migration> migrations);

}  // namespace fennmoor::db
