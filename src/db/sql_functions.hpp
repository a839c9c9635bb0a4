#pragma once
// SQL functions of our own, registered on the connection when it is opened.
#include "db/handle.hpp"

namespace fennmoor::db {

// casefold(text): the text folded by full Unicode case folding (text::fold_case); NULL stays NULL.
// SQLite's LOWER folds only A to Z, so a substring search that folds its pattern by Unicode's
// rules must fold the column the same way to find "Ökra" by "ökra" or "ÖKRA".
Result<void> register_sql_functions(const Connection& conn);

}  // namespace fennmoor::db
