#pragma once
#include <filesystem>

#include "db/handle.hpp"
#include "error.hpp"

namespace fennmoor::db {

// Opens the database file, sets the pragmas and applies the pending migrations. Called once, by
// the setup step.
Result<DbHandle> init(const std::filesystem::path& file);

// The pragmas, in their order, on a freshly opened connection.
Result<void> apply_pragmas(const Connection& conn);

}  // namespace fennmoor::db
