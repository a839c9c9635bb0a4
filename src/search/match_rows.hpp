#pragma once
// A full-text search as every search box of the core runs it: the typed query through the one
// search-word rule, then the caller's statement with the match text as ?1 and the most hits as
// ?2, or no statement at all when the rule leaves nothing to match. A quoted query past the rule's
// bound fails with its message.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/query.hpp"
#include "search/fts_match_query.hpp"

namespace fennmoor::search {

// Hits of one search when the page names no limit.
inline constexpr std::int64_t kDefaultSearchLimit = 25;

// The excerpt column of a hit: `tokens` words of the index's `column` around the matches, each
// match between "<<" and ">>", " … " where the excerpt stops short of the text's ends; FTS5's
// snippet() to the byte, through marked_excerpt (search/marked_excerpt.hpp), whose cost grows
// with the text's length where snippet()'s grows with its square.
std::string snippet_sql(std::string_view fts_table, int column, int tokens);

// The condition that makes ORDER BY rank order by match_rank (search/match_rank.hpp): FTS5's
// bm25() to the bit, in time that does not multiply the matches by the query's phrases.
std::string rank_sql(std::string_view fts_table);

template <class Map>
Result<std::vector<db::MappedType<Map>>> match_rows(const db::Connection& conn, std::string_view sql, Map map,
                                                    std::string_view query, std::int64_t limit) {
    const auto match = fts_match_query(query);
    if (match.outcome == FtsMatchQuery::Outcome::QuotedTooLong)
        return std::unexpected(AppError::other(kQuotedTooLongMessage));
    if (match.outcome != FtsMatchQuery::Outcome::Expression) return std::vector<db::MappedType<Map>>{};
    return db::query(conn, sql, std::move(map), match.expression, limit);
}

}  // namespace fennmoor::search
