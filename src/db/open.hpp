#pragma once
#include "app_handle.hpp"
#include "db/handle.hpp"
#include "error.hpp"

namespace fennmoor::db {

// Resolves the data directory, opens "fennmoor.db", sets the pragmas and applies the pending
// migrations. Called once, by the setup step.
Result<DbHandle> init(const App& app);

// The pragmas, in their order, on a freshly opened connection.
Result<void> apply_pragmas(const Connection& conn);

}  // namespace fennmoor::db
