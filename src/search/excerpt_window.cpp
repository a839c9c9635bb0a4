#include "search/excerpt_window.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fennmoor::search {
namespace {

constexpr int kPhraseScore = 1000;
constexpr int kRepeatScore = 1;
constexpr int kTextStartBonus = 120;
constexpr int kSentenceStartBonus = 100;

// The hits inside [start, start + tokens) and how many of each phrase, for a start that only ever
// moves forward: each hit enters and leaves once, whatever the number of windows scored.
class Window {
public:
    Window(std::span<const PhraseHit> hits, std::span<const int> phrase_sizes, int tokens)
        : hits_(hits), phrase_sizes_(phrase_sizes), tokens_(tokens), per_phrase_(phrase_sizes.size(), 0) {}

    void slide_to(int start) {
        for (; first_ < hits_.size() && hits_[first_].offset < start; ++first_) {
            if (first_ < end_ && --per_phrase_[hits_[first_].phrase] == 0) --phrases_;
        }
        if (end_ < first_) end_ = first_;
        const std::int64_t stop = std::int64_t{start} + tokens_;
        for (; end_ < hits_.size() && hits_[end_].offset < stop; ++end_) {
            if (per_phrase_[hits_[end_].phrase]++ == 0) ++phrases_;
        }
    }

    int score() const {
        const auto repeats = static_cast<int>(end_ - first_) - phrases_;
        return phrases_ * kPhraseScore + repeats * kRepeatScore;
    }

    // The start that centres the window's matches, from the first hit's offset to the end of the
    // last hit's phrase, kept inside the text; C's division, which truncates toward zero, as
    // snippet() rounds. Only for a window that holds a hit.
    int centred_start(int doc_tokens) const {
        const std::int64_t first = hits_[first_].offset;
        const PhraseHit& last_hit = hits_[end_ - 1];
        const std::int64_t last = std::int64_t{last_hit.offset} + phrase_sizes_[last_hit.phrase];
        std::int64_t start = first - (tokens_ - (last - first)) / 2;
        if (start + tokens_ > doc_tokens) start = doc_tokens - tokens_;
        if (start < 0) start = 0;
        return static_cast<int>(start);
    }

private:
    std::span<const PhraseHit> hits_;
    std::span<const int> phrase_sizes_;
    int tokens_;
    std::vector<int> per_phrase_;
    int phrases_ = 0;
    std::size_t first_ = 0;
    std::size_t end_ = 0;
};

}  // namespace

int excerpt_start(std::span<const PhraseHit> hits, std::span<const int> phrase_sizes,
                  std::span<const int> sentence_starts, int doc_tokens, int tokens) {
    Window at_hit(hits, phrase_sizes, tokens);
    Window at_sentence(hits, phrase_sizes, tokens);
    const bool sentences = weighs_sentences(doc_tokens, tokens) && !sentence_starts.empty();
    std::size_t sentence = 0;
    int scored_sentence = -1;
    int best_score = 0;
    int best_start = 0;
    for (const PhraseHit& hit : hits) {
        at_hit.slide_to(hit.offset);
        if (const int score = at_hit.score(); score > best_score) {
            best_score = score;
            best_start = at_hit.centred_start(doc_tokens);
        }
        if (!sentences) continue;
        while (sentence + 1 < sentence_starts.size() && sentence_starts[sentence + 1] <= hit.offset) ++sentence;
        const int start = sentence_starts[sentence];
        // A window scored before cannot score more than the best again.
        if (start >= hit.offset || start == scored_sentence) continue;
        scored_sentence = start;
        at_sentence.slide_to(start);
        const int score = at_sentence.score() + (start == 0 ? kTextStartBonus : kSentenceStartBonus);
        if (score > best_score) {
            best_score = score;
            best_start = start;
        }
    }
    return best_start;
}

}  // namespace fennmoor::search
