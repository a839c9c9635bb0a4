#pragma once
// match_rank(fts_table): FTS5's bm25() with its default weights, to the bit, in time that grows
// with the number of matches instead of with that number times the number of query phrases.
// bm25() counts each phrase's matches through FTS5's list of all matches of the row, which FTS5
// builds by picking the next match among every phrase, one match at a time; with 64 phrases that
// each matched a long text hundreds of thousands of times, that list took seconds and gigabytes.
// This counts each phrase's matches on its own. Bound with "rank MATCH 'match_rank()'" so that
// ORDER BY rank orders by it.
#include "db/handle.hpp"
#include "error.hpp"

namespace fennmoor::search {

inline constexpr const char* kMatchRankFunction = "match_rank";

// Registers match_rank with the connection's FTS5 module.
Result<void> register_match_rank(const db::Connection& conn);

}  // namespace fennmoor::search
