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
        QuotedTooLong,   // a quoted query of more than kMaxSearchWords words: the caller answers
                         // kQuotedTooLongMessage, never a search of some other text
    };
    Outcome outcome;
    std::string expression;  // set only for Expression

    bool operator==(const FtsMatchQuery&) const = default;
};

// Words kept from one query, a word being a run of letters and digits (what the index's
// tokenizer makes one token of). Every word costs FTS5 a pass over its matches in every row that
// holds it, twice over for the rank, so a pasted page of text would hold the core: one word of
// 4,000 hyphenated pieces took 26 s over a long entry, and a phrase of 64 words 2.2 s in the
// global search over an entry and a task of 10 MiB that hold it at every word. At 16 words that
// search takes a quarter of it, and the first words already narrow a search to what the user
// meant.
inline constexpr std::size_t kMaxSearchWords = 16;

inline constexpr const char* kQuotedTooLongMessage = "a search in double quotes can hold at most 16 words";

// The number of search words (runs of letters and digits) in the text, counted up to one past
// kMaxSearchWords.
std::size_t count_search_words(std::string_view text);

// The text up to the end of its kMaxSearchWords-th white-space separated word (all of it when it
// holds no more), as typed: the words a search keeps, for the searches that match the query's
// text as it stands.
std::string_view first_search_words(std::string_view text);

// A query that opens and closes with a double quote passes unchanged (FTS5's own syntax), when it
// holds no more than kMaxSearchWords words; a longer one is QuotedTooLong, since any part of it
// would search for something else than the phrase typed.
// Otherwise each white-space separated word keeps its letters, digits, '-' and '_'; every other
// character splits it; the pieces of a word become one quoted prefix phrase, "don t"*. Quoting
// keeps a hyphen from reading as a column filter and OR, AND, NOT from reading as operators.
// A word that gives the same phrase as an earlier one is left out: all terms must match anyway,
// and FTS5 would match, rank and mark it once more for every repeat. Only the first
// kMaxSearchWords search words are used: the words up to there, the last of them cut after the
// pieces that fit.
FtsMatchQuery fts_match_query(std::string_view query);

}  // namespace fennmoor::search
