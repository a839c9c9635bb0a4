#include "search/marked_excerpt.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/excerpt_window.hpp"
#include "search/fts5_api.hpp"

namespace fennmoor::search {
namespace {

// FTS5 documents snippet()'s token count as greater than zero and at most 64.
constexpr int kMaxTokens = 64;

// A token callback's way to end tokenizing early. The built-in tokenizers hand it back as
// success, another may pass it on; both mean the pass ended as it should.
constexpr int kStop = SQLITE_DONE;
int ended_well(int rc) { return rc == kStop ? SQLITE_OK : rc; }

// Tokenizes as our indexes do, for the tokens' bounds alone. Both tables tokenize "porter
// unicode61" with unicode61's own defaults; porter rewrites each token's text but never its bounds,
// and never adds or drops a token, so unicode61 alone finds the same tokens at the same bytes. It
// does so in about half the time, and tokenizing is nearly all of a long text's excerpt.
class TokenBounds {
public:
    TokenBounds(fts5_tokenizer tokenizer, Fts5Tokenizer* instance) : tokenizer_(tokenizer), instance_(instance) {}
    TokenBounds(const TokenBounds&) = delete;
    TokenBounds& operator=(const TokenBounds&) = delete;
    ~TokenBounds() { tokenizer_.xDelete(instance_); }

    using OnToken = int (*)(void*, int, const char*, int, int, int);
    int tokenize(const char* text, int size, void* context, OnToken on_token) const {
        return ended_well(tokenizer_.xTokenize(instance_, context, FTS5_TOKENIZE_AUX, text, size, on_token));
    }

private:
    fts5_tokenizer tokenizer_;
    Fts5Tokenizer* instance_;
};

// Matches read to choose the excerpt from; past them, only those inside the chosen excerpt are
// read. snippet() reads every match of the row, through FTS5's list of all matches, which FTS5
// builds by picking the next match among every phrase one match at a time: a query of 64 phrases
// that each matched a long text hundreds of thousands of times took seconds there. A text with
// fewer matches (any text a page would show whole) gets snippet()'s excerpt exactly; a longer one
// gets the best excerpt among its first matches.
constexpr std::size_t kChoiceMatches = 10000;

// The query's matches in `column`, in FTS5's instance order (by offset, then by phrase), read
// from each phrase's own list and merged, as far as they are asked for.
class Matches {
public:
    Matches(const Fts5ExtensionApi* api, Fts5Context* fts, int column, int doc_tokens)
        : api_(api), fts_(fts), column_(column), doc_tokens_(doc_tokens) {}

    int start() {
        const int phrases = api_->xPhraseCount(fts_);
        for (int p = 0; p < phrases; ++p) {
            phrase_sizes.push_back(api_->xPhraseSize(fts_, p));
            Cursor cursor{{}, 0, 0, p};
            if (int rc = api_->xPhraseFirst(fts_, p, &cursor.iter, &cursor.column, &cursor.offset); rc != SQLITE_OK)
                return rc;
            if (int rc = enter(cursor); rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }

    // Reads the matches up to `count`, and on to the end of the last one's offset.
    int read_first(std::size_t count) {
        while (!heap_.empty() && (hits.size() < count || heap_.front().offset == hits.back().offset)) {
            if (int rc = take(); rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }

    // Reads the matches that start before token `end`.
    int read_to(int end) {
        while (!heap_.empty() && heap_.front().offset < end) {
            if (int rc = take(); rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }

    std::vector<PhraseHit> hits;
    std::vector<int> phrase_sizes;

private:
    struct Cursor {
        Fts5PhraseIter iter;
        int column;
        int offset;
        int phrase;
    };
    // A min-heap by (offset, phrase): the greater cursor is the later one.
    static bool later(const Cursor& a, const Cursor& b) {
        return a.offset != b.offset ? a.offset > b.offset : a.phrase > b.phrase;
    }

    // Steps the cursor to the excerpt's column and keeps it while it is there.
    int enter(Cursor& cursor) {
        while (cursor.column >= 0 && cursor.column < column_)
            api_->xPhraseNext(fts_, &cursor.iter, &cursor.column, &cursor.offset);
        if (cursor.column != column_) return SQLITE_OK;
        // snippet() treats a match past the column's end as a damaged index.
        if (cursor.offset > doc_tokens_) return SQLITE_CORRUPT_VTAB;
        heap_.push_back(cursor);
        std::push_heap(heap_.begin(), heap_.end(), &later);
        return SQLITE_OK;
    }

    int take() {
        std::pop_heap(heap_.begin(), heap_.end(), &later);
        Cursor cursor = heap_.back();
        heap_.pop_back();
        hits.push_back({cursor.offset, cursor.phrase});
        api_->xPhraseNext(fts_, &cursor.iter, &cursor.column, &cursor.offset);
        return enter(cursor);
    }

    const Fts5ExtensionApi* api_;
    Fts5Context* fts_;
    int column_;
    int doc_tokens_;
    std::vector<Cursor> heap_;
};

// Where a token starts: its position and its first byte.
struct TokenStart {
    int position;
    int byte;
};

// The first token of every sentence, as snippet() sees sentences: a token after white space that
// follows a "." or ":" (white space being only space, tab, line feed and carriage return), and the
// text's first token. Tokenizing ends after token `last`, since no later start is ever asked for.
// On the way it notes where every kResumeEvery-th token starts, so that marking can begin there
// instead of at the text's start.
struct SentenceFinder {
    static constexpr int kResumeEvery = 64;

    SentenceFinder(const char* text, int last) : text(text), last(last) {}

    const char* text;
    int last;
    int position = 0;
    std::vector<int> starts;
    std::vector<TokenStart> resume_points{{0, 0}};

    static int on_token(void* context, int flags, const char*, int, int start, int) {
        auto& self = *static_cast<SentenceFinder*>(context);
        if (flags & FTS5_TOKEN_COLOCATED) return SQLITE_OK;
        if (self.position > self.last) return kStop;
        if (self.position == 0 || self.follows_stop(start)) self.starts.push_back(self.position);
        if (self.position > 0 && self.position % kResumeEvery == 0) {
            self.resume_points.push_back({self.position, start});
        }
        ++self.position;
        return SQLITE_OK;
    }

    bool follows_stop(int start) const {
        int i = start - 1;
        while (i >= 0 && is_blank(text[i])) --i;
        return i != start - 1 && i >= 0 && (text[i] == '.' || text[i] == ':');
    }

    static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // The last noted token at or before `position`.
    TokenStart resume_point(int position) const {
        auto after = std::upper_bound(resume_points.begin(), resume_points.end(), position,
                                      [](int p, const TokenStart& point) { return p < point.position; });
        return *std::prev(after);
    }
};

// Overlapping matches taken as one marked run, [start, end] in tokens; -1 when none is left.
class MarkedRuns {
public:
    MarkedRuns(std::span<const PhraseHit> hits, std::span<const int> phrase_sizes)
        : hits_(hits), phrase_sizes_(phrase_sizes) {
        next();
    }

    void next() {
        start = -1;
        end = -1;
        for (; next_ < hits_.size(); ++next_) {
            const PhraseHit& hit = hits_[next_];
            const int hit_end = hit.offset - 1 + phrase_sizes_[static_cast<std::size_t>(hit.phrase)];
            if (start < 0) {
                start = hit.offset;
                end = hit_end;
            } else if (hit.offset <= end) {
                end = std::max(end, hit_end);
            } else {
                break;
            }
        }
    }

    int start = -1;
    int end = -1;

private:
    std::span<const PhraseHit> hits_;
    std::span<const int> phrase_sizes_;
    std::size_t next_ = 0;
};

// Writes tokens [first, last] of the text with its marked runs, as snippet()'s highlighter does:
// the text before the first token only when the excerpt starts the text, a run that starts before
// the excerpt unmarked, a run that goes on past it closed at its end. Stops after token `last`.
// A `last` of 0 writes the whole text, as snippet() does for a one-token excerpt at the start.
//
// Tokenizing may begin at any token's first byte (`from`, at or before `first`): unicode61 starts
// a token only after a separator and keeps no state from one token to the next, so the tokens from
// there on are the same as when tokenizing from the text's start.
struct Marker {
    Marker(std::string_view text, const char* open, const char* close, const Matches& matches, int first, int last,
           TokenStart from)
        : text(text),
          open(open),
          close(close),
          runs(matches.hits, matches.phrase_sizes),
          first(first),
          last(last),
          from(from),
          position(from.position) {}

    std::string_view text;
    const char* open;
    const char* close;
    MarkedRuns runs;
    int first;
    int last;
    TokenStart from;
    int position;
    int copied_to = 0;
    std::string out;

    // snippet() appends through printf's "%.*s", which ends at a NUL byte.
    void append(const char* bytes, std::size_t size) {
        const void* nul = std::memchr(bytes, '\0', size);
        out.append(bytes, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : size);
    }
    void append(const char* c_text) { out.append(c_text); }
    void copy_to(int offset) {
        append(text.data() + copied_to, static_cast<std::size_t>(offset - copied_to));
        copied_to = offset;
    }

    int tokenize(const TokenBounds& bounds) {
        const auto skipped = static_cast<std::size_t>(from.byte);
        return bounds.tokenize(text.data() + skipped, static_cast<int>(text.size() - skipped), this, &Marker::on_token);
    }

    static int on_token(void* context, int flags, const char*, int, int start_in_rest, int end_in_rest) {
        auto& self = *static_cast<Marker*>(context);
        if (flags & FTS5_TOKEN_COLOCATED) return SQLITE_OK;
        const int start = self.from.byte + start_in_rest;
        const int end = self.from.byte + end_in_rest;
        const int pos = self.position++;
        if (self.last > 0) {
            if (pos < self.first) return SQLITE_OK;
            if (pos > self.last) return kStop;
            if (self.first > 0 && pos == self.first) self.copied_to = start;
        }
        if (pos == self.runs.start) {
            self.copy_to(start);
            self.append(self.open);
        }
        if (pos == self.runs.end) {
            self.copy_to(end);
            self.append(self.close);
            self.runs.next();
        }
        if (self.last > 0 && pos == self.last) {
            self.copy_to(end);
            if (pos >= self.runs.start && pos < self.runs.end) self.append(self.close);
            return kStop;
        }
        return SQLITE_OK;
    }
};

const char* text_or_empty(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? text : "";
}

int excerpt(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, sqlite3_value** args) {
    const int column = sqlite3_value_int(args[0]);
    const char* open = text_or_empty(args[1]);
    const char* close = text_or_empty(args[2]);
    const char* ellipsis = text_or_empty(args[3]);
    const int tokens = sqlite3_value_int(args[4]);
    if (column < 0 || column >= api->xColumnCount(fts)) return SQLITE_RANGE;
    if (tokens < 1 || tokens > kMaxTokens) return SQLITE_RANGE;

    int doc_tokens = 0;
    if (int rc = api->xColumnSize(fts, column, &doc_tokens); rc != SQLITE_OK) return rc;
    Matches matches(api, fts, column, doc_tokens);
    if (int rc = matches.start(); rc != SQLITE_OK) return rc;
    if (int rc = matches.read_first(kChoiceMatches); rc != SQLITE_OK) return rc;
    const char* text = nullptr;
    int text_size = 0;
    if (int rc = api->xColumnText(fts, column, &text, &text_size); rc != SQLITE_OK) return rc;
    if (!text) {
        sqlite3_result_null(context);
        return SQLITE_OK;
    }

    const auto& bounds = *static_cast<const TokenBounds*>(api->xUserData(fts));
    SentenceFinder sentences(text, matches.hits.empty() ? -1 : matches.hits.back().offset);
    if (!matches.hits.empty() && weighs_sentences(doc_tokens, tokens)) {
        const int rc = bounds.tokenize(text, text_size, &sentences, &SentenceFinder::on_token);
        if (rc != SQLITE_OK) return rc;
    }
    const int start = excerpt_start(matches.hits, matches.phrase_sizes, sentences.starts, doc_tokens, tokens);
    if (int rc = matches.read_to(start + tokens); rc != SQLITE_OK) return rc;

    Marker marker(std::string_view(text, static_cast<std::size_t>(text_size)), open, close, matches, start,
                  start + tokens - 1, sentences.resume_point(start));
    if (start > 0) marker.append(ellipsis);
    while (marker.runs.start >= 0 && marker.runs.start < start) marker.runs.next();
    if (const int rc = marker.tokenize(bounds); rc != SQLITE_OK) return rc;
    if (marker.last >= doc_tokens - 1)
        marker.copy_to(text_size);
    else
        marker.append(ellipsis);
    sqlite3_result_text64(context, marker.out.data(), marker.out.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return SQLITE_OK;
}

void marked_excerpt(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int count,
                    sqlite3_value** args) {
    if (count != 5) {
        const std::string message =
            std::string("wrong number of arguments to function ") + kMarkedExcerptFunction + "()";
        sqlite3_result_error(context, message.c_str(), -1);
        return;
    }
    if (const int rc = excerpt(api, fts, context, args); rc != SQLITE_OK) sqlite3_result_error_code(context, rc);
}

}  // namespace

Result<void> register_marked_excerpt(const db::Connection& conn) {
    auto found = fts5_api_of(conn);
    if (!found) return forward_error(found);
    fts5_api* fts5 = *found;

    void* unicode61_context = nullptr;
    fts5_tokenizer unicode61{};
    if (int rc = fts5->xFindTokenizer(fts5, "unicode61", &unicode61_context, &unicode61); rc != SQLITE_OK)
        return std::unexpected(db::sqlite_error(conn.raw(), rc));
    Fts5Tokenizer* instance = nullptr;
    if (int rc = unicode61.xCreate(unicode61_context, nullptr, 0, &instance); rc != SQLITE_OK)
        return std::unexpected(db::sqlite_error(conn.raw(), rc));
    auto bounds = std::make_unique<TokenBounds>(unicode61, instance);
    const int rc = fts5->xCreateFunction(fts5, kMarkedExcerptFunction, bounds.get(), &marked_excerpt,
                                         [](void* context) { delete static_cast<TokenBounds*>(context); });
    if (rc != SQLITE_OK) return std::unexpected(db::sqlite_error(conn.raw(), rc));
    // FTS5 deletes it with the function, when the connection closes.
    (void)bounds.release();
    return {};
}

}  // namespace fennmoor::search
