/*
 * Builds the SQL text for a hit's excerpt column and for its ranking; the table name goes in as
 * given, so it must already be valid SQL.
 */
#include "search/match_rows.hpp"

#include "search/marked_excerpt.hpp"
#include "search/match_rank.hpp"

namespace fennmoor::search {

std::string snippet_sql(std::string_view fts_table, int column, int tokens) {
    return std::string(kMarkedExcerptFunction) + "(" + std::string(fts_table) + ", " + std::to_string(column) +
           ", '<<', '>>', ' \u2026 ', " + std::to_string(tokens) + ")";
}

std::string rank_sql(std::string_view fts_table) {
    return std::string(fts_table) + ".rank MATCH '" + kMatchRankFunction + "()'";
}

}  // namespace fennmoor::search
