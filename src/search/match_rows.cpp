#include "search/match_rows.hpp"

#include "search/marked_excerpt.hpp"

namespace fennmoor::search {

std::string snippet_sql(std::string_view fts_table, int column, int tokens) {
    return std::string(kMarkedExcerptFunction) + "(" + std::string(fts_table) + ", " + std::to_string(column) +
           ", '<<', '>>', ' \u2026 ', " + std::to_string(tokens) + ")";
}

}  // namespace fennmoor::search
