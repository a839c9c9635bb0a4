// The search-word rule on any text: a blank query asks for no search, and every expression the
// rule writes itself (all but the quoted text passed through) is one that FTS5 accepts as a
// MATCH, on a table made as the journal's index is, with no more than the kept number of words.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "search/fts_match_query.hpp"
#include "text/white_space.hpp"

namespace {

using fennmoor::search::FtsMatchQuery;

[[noreturn]] void stop(const std::string& why, std::string_view query) {
    std::fprintf(stderr, "search_words fuzzer: %s (query of %zu bytes)\n", why.c_str(), query.size());
    std::abort();
}

struct Index {
    sqlite3* db = nullptr;
    sqlite3_stmt* match = nullptr;

    Index() {
        sqlite3_open(":memory:", &db);
        sqlite3_exec(db,
                     "CREATE VIRTUAL TABLE words USING fts5(text, tags, tokenize='porter unicode61');"
                     "INSERT INTO words VALUES ('garlic planted in the north bed', 'garden');",
                     nullptr, nullptr, nullptr);
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM words WHERE words MATCH ?1", -1, &match, nullptr) !=
            SQLITE_OK) {
            std::fprintf(stderr, "search_words fuzzer: %s\n", sqlite3_errmsg(db));
            std::abort();
        }
    }
};

Index& index() {
    static Index instance;
    return instance;
}

std::size_t prefix_terms(std::string_view expression) {
    std::size_t terms = 0;
    for (auto at = expression.find("\"*"); at != std::string_view::npos; at = expression.find("\"*", at + 2)) ++terms;
    return terms;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    index();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view query(reinterpret_cast<const char*>(data), size);
    const auto result = fennmoor::search::fts_match_query(query);
    const auto trimmed = fennmoor::text::trim_white_space(query);
    const bool blank = trimmed.empty();
    if (blank != (result.outcome == FtsMatchQuery::Outcome::None)) stop("blank and None disagree", query);
    if (result.outcome != FtsMatchQuery::Outcome::Expression) {
        if (!result.expression.empty()) stop("an expression without the Expression outcome", query);
        return 0;
    }
    if (result.expression.empty()) stop("an empty expression", query);
    const bool quoted = trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"';
    if (quoted && result.expression == trimmed) return 0;  // FTS5's own syntax, as typed
    if (quoted) stop("a quoted query searched as something else", query);

    if (prefix_terms(result.expression) > fennmoor::search::kMaxSearchWords) stop("more words than are kept", query);
    auto& words = index();
    sqlite3_bind_text(words.match, 1, result.expression.data(), static_cast<int>(result.expression.size()),
                      SQLITE_STATIC);
    const int rc = sqlite3_step(words.match);
    const std::string refusal = rc == SQLITE_ROW ? "" : sqlite3_errmsg(words.db);
    sqlite3_reset(words.match);
    if (rc != SQLITE_ROW) stop("FTS5 refused the expression: " + refusal, query);
    return 0;
}
