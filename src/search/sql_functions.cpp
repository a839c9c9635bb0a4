/*
 * Registers marked_excerpt and then match_rank on the same connection, stopping at the first
 * error.
 */
#include "search/sql_functions.hpp"

#include "search/marked_excerpt.hpp"
#include "search/match_rank.hpp"

namespace fennmoor::search {

Result<void> register_sql_functions(const db::Connection& conn) {
    if (auto excerpt = register_marked_excerpt(conn); !excerpt) return excerpt;
    return register_match_rank(conn);
}

}  // namespace fennmoor::search
