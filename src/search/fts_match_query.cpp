#include "search/fts_match_query.hpp"

#include <algorithm>
#include <vector>

#include "text/unicode.hpp"
#include "text/white_space.hpp"

namespace fennmoor::search {
namespace {

bool is_kept(char32_t c) { return text::is_alphanumeric(c) || c == U'-' || c == U'_'; }

// The word's kept characters, with one space wherever dropped characters stood between them.
std::string clean_word(std::string_view word) {
    std::string out;
    bool gap = false;
    text::for_each_char(word, [&](char32_t c, std::string_view bytes) {
        if (!is_kept(c)) {
            gap = !out.empty();
            return;
        }
        if (gap) out += ' ';
        gap = false;
        out += bytes;
    });
    return out;
}

// The length of `text` up to the end of its `most`-th search word, and how many words that is
// (all of the text when it holds no more).
struct WordsEnd {
    std::size_t bytes = 0;
    std::size_t words = 0;
};
WordsEnd search_words_end(std::string_view text, std::size_t most) {
    WordsEnd end;
    bool in_word = false;
    std::size_t offset = 0;
    text::for_each_char(text, [&](char32_t c, std::string_view bytes) {
        offset += bytes.size();
        if (end.words > most) return;
        if (!text::is_alphanumeric(c)) {
            in_word = false;
            return;
        }
        if (!in_word && ++end.words > most) return;
        in_word = true;
        end.bytes = offset;
    });
    if (end.words <= most) end.bytes = text.size();
    return end;
}

}  // namespace

std::size_t count_search_words(std::string_view text) { return search_words_end(text, kMaxSearchWords).words; }

std::string_view first_search_words(std::string_view text) {
    std::size_t words = 0;
    std::size_t end = 0;
    bool in_word = false;
    std::size_t offset = 0;
    text::for_each_char(text, [&](char32_t c, std::string_view bytes) {
        offset += bytes.size();
        if (words > kMaxSearchWords) return;
        if (text::is_white_space(c)) {
            in_word = false;
        } else {
            if (!in_word && ++words > kMaxSearchWords) return;
            in_word = true;
            end = offset;
        }
    });
    return text.substr(0, end);
}

FtsMatchQuery fts_match_query(std::string_view query) {
    const auto trimmed = text::trim_white_space(query);
    if (trimmed.empty()) return {FtsMatchQuery::Outcome::None, {}};
    if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"') {
        // FTS5's own syntax is no cheaper per word than ours.
        if (count_search_words(trimmed) > kMaxSearchWords) return {FtsMatchQuery::Outcome::QuotedTooLong, {}};
        return {FtsMatchQuery::Outcome::Expression, std::string(trimmed)};
    }

    std::string expression;
    std::string word;
    std::vector<std::string> kept;
    std::size_t words = 0;
    auto finish_word = [&] {
        auto cleaned = clean_word(word);
        word.clear();
        if (cleaned.empty() || words == kMaxSearchWords) return;
        // A word of many pieces ("a-b-c-...") is a phrase of as many words: it keeps the pieces
        // that fit.
        const auto end = search_words_end(cleaned, kMaxSearchWords - words);
        cleaned.resize(end.bytes);
        if (std::find(kept.begin(), kept.end(), cleaned) != kept.end()) return;
        words += std::min(end.words, kMaxSearchWords - words);
        if (!expression.empty()) expression += ' ';
        expression += '"';
        expression += cleaned;
        expression += "\"*";
        kept.push_back(std::move(cleaned));
    };
    text::for_each_char(trimmed, [&](char32_t c, std::string_view bytes) {
        if (kept.size() == kMaxSearchWords || words == kMaxSearchWords) return;
        if (text::is_white_space(c))
            finish_word();
        else
            word += bytes;
    });
    finish_word();

    if (expression.empty()) return {FtsMatchQuery::Outcome::NothingToMatch, {}};
    return {FtsMatchQuery::Outcome::Expression, std::move(expression)};
}

}  // namespace fennmoor::search
