#pragma once
// Which run of words a hit's excerpt shows: the window FTS5's snippet() would choose, found in one
// pass over the matches instead of one pass over all matches for every match (which made a search
// that found a long entry take time growing with the square of its length).
#include <span>

namespace fennmoor::search {

// One match of a query phrase in the excerpt's column: its first token and the phrase's index.
struct PhraseHit {
    int offset;
    int phrase;
};

// Whether sentence starts take part in the choice: only when the text is longer than the window.
inline bool weighs_sentences(int doc_tokens, int tokens) { return doc_tokens > tokens; }

// The first token of the chosen window of `tokens` tokens (at least 1). `hits` in FTS5's instance
// order (by offset, then by phrase index); `phrase_sizes` the token count of each query phrase;
// `sentence_starts` ascending, 0 first, and reaching at least the last hit's offset, or empty when
// weighs_sentences is false; `doc_tokens` the column's size in tokens.
//
// As snippet() scores them: the window starting at each hit, and the window starting at the last
// sentence start before that hit, count 1000 for every phrase in them and 1 for each repeat; a
// sentence window adds 120 at the text's start and 100 elsewhere. The first strictly best window
// wins; a hit's window is then centred on the matches in it, kept inside the text.
int excerpt_start(std::span<const PhraseHit> hits, std::span<const int> phrase_sizes,
                  std::span<const int> sentence_starts, int doc_tokens, int tokens);

}  // namespace fennmoor::search
