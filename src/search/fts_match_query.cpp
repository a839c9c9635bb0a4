#include "search/fts_match_query.hpp"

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

}  // namespace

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
    // FTS5's own syntax is no cheaper per word than ours, so a quoted text longer than the bound
    // is read word by word like any other.
    if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"' && first_search_words(trimmed).size() == trimmed.size()) {
        return {FtsMatchQuery::Outcome::Expression, std::string(trimmed)};
    }

    std::string expression;
    std::string word;
    std::size_t kept = 0;
    auto finish_word = [&] {
        const auto cleaned = clean_word(word);
        word.clear();
        if (cleaned.empty()) return;
        if (!expression.empty()) expression += ' ';
        expression += '"';
        expression += cleaned;
        expression += "\"*";
        ++kept;
    };
    text::for_each_char(trimmed, [&](char32_t c, std::string_view bytes) {
        if (kept == kMaxSearchWords) return;
        if (text::is_white_space(c)) finish_word();
        else word += bytes;
    });
    finish_word();

    if (expression.empty()) return {FtsMatchQuery::Outcome::NothingToMatch, {}};
    return {FtsMatchQuery::Outcome::Expression, std::move(expression)};
}

}  // namespace fennmoor::search
