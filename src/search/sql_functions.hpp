#pragma once
// The search's SQL functions, registered by the setup step on the connection it opened.
#include "db/handle.hpp"
#include "error.hpp"

namespace fennmoor::search {

// marked_excerpt(...): the hits' excerpt, an FTS5 auxiliary function (search/marked_excerpt.hpp).
// match_rank(): the hits' order, an FTS5 auxiliary function (search/match_rank.hpp).
Result<void> register_sql_functions(const db::Connection& conn);

}  // namespace fennmoor::search
