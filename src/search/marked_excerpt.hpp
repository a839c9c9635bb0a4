#pragma once
// marked_excerpt(fts_table, column, open, close, ellipsis, tokens): an FTS5 auxiliary function that
// answers exactly what FTS5's snippet() answers for one column (0 or more) and 1 to 64 tokens, in
// time that grows with the length of the text instead of with its square. snippet() scores every
// match against every other match and tokenizes the whole text twice; this walks the matches once,
// finds the sentence starts in one pass that ends at the last match, and marks the excerpt's tokens
// alone, tokenizing from a little before its start to its end.
#include "db/handle.hpp"
#include "error.hpp"

namespace fennmoor::search {

inline constexpr const char* kMarkedExcerptFunction = "marked_excerpt";

// Registers marked_excerpt with the connection's FTS5 module.
Result<void> register_marked_excerpt(const db::Connection& conn);

}  // namespace fennmoor::search
