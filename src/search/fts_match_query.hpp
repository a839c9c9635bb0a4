#pragma once
// The one rule that turns what a user typed into a search box into the text bound to an FTS5
// MATCH. The journal search, the maintenance-task search and the global search all use it.
#include <cstddef>
#include <string>
#include <string_view>

namespace fennmoor::search {

struct FtsMatchQuery {
    enum class Outcome {
        None,            // blank query: the caller answers empty and does not query
        NothingToMatch,  // no searchable word: the search finds no rows, and runs no statement
        Expression,      // bind `expression` as the MATCH parameter
    };
    Outcome outcome;
    std::string expression;  // set only for Expression

    bool operator==(const FtsMatchQuery&) const = default;
};

// Words kept from one query. Every prefix term costs FTS5 a scan of the index, so a pasted page
// of text (thousands of words took seconds to minutes) would hold the core; the first words
// already narrow a search to what the user meant.
inline constexpr std::size_t kMaxSearchWords = 64;

// The text up to the end of its kMaxSearchWords-th white-space separated word (all of it when it
// holds no more), as typed: the words a search keeps, for the searches that match the query's
// text as it stands.
std::string_view first_search_words(std::string_view text);

// A query that opens and closes with a double quote passes unchanged (FTS5's own syntax), when it
// holds no more than kMaxSearchWords words.
// Otherwise each white-space separated word keeps its letters, digits, '-' and '_'; every other
// character splits it; the pieces of a word become one quoted prefix phrase, "don t"*. Quoting
// keeps a hyphen from reading as a column filter and OR, AND, NOT from reading as operators.
// Only the first kMaxSearchWords words that keep a character are used.
FtsMatchQuery fts_match_query(std::string_view query);

}  // namespace fennmoor::search
