// The three searches when they find one long record: a journal entry and a maintenance task whose
// texts are 0.1, 1, 4 and 10 MiB of sentences, the searched word in about one word of thirty.
// Each runs through the command interface (the match rule, the marked excerpt, row reading and
// JSON writing included) and as the same match stepped raw without the excerpt column: what the
// command costs beyond the raw figure is, nearly all of it, the excerpt.
//
// Then the worst a pasted query can ask of such a record: a text of eight words said over and
// over, searched for by those eight words repeated to 64, by 64 spellings of one word that all
// match it wherever it stands, by the longest quoted phrase of its words that a search takes and
// by one word of 4,000 hyphenated pieces; and a text of one word, searched for by the longest
// quoted phrase of it.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "bench_app.hpp"
#include "db/query.hpp"
#include "global_search_sql.hpp"
#include "ipc/json_text.hpp"
#include "search/fts_match_query.hpp"

namespace {

using namespace fennmoor;

constexpr const char* kWords[] = {
    "planted",  "onions",  "fence",     "rain",       "frost", "mulched",  "beds",     "tractor", "hay",    "goats",
    "tomatoes", "squash",  "seedlings", "greenhouse", "water", "pump",     "chickens", "eggs",    "north",  "field",
    "weeded",   "compost", "sunny",     "cold",       "wind",  "repaired", "barn",     "roof",    "market", "garlic"};
constexpr const char* kQuery = "garlic";

// Sentences of 4 to 20 words ending in ".", ":" or a line break, up to `bytes` bytes.
std::string long_text(std::size_t bytes) {
    std::mt19937 random(11);
    std::string text;
    text.reserve(bytes + 32);
    int left_in_sentence = 0;
    while (text.size() < bytes) {
        if (left_in_sentence == 0) {
            if (!text.empty()) text += random() % 4 == 0 ? ":\n" : ". ";
            left_in_sentence = 4 + static_cast<int>(random() % 17);
        } else {
            text += ' ';
        }
        text += kWords[random() % std::size(kWords)];
        --left_in_sentence;
    }
    return text;
}

constexpr const char* kEightWords[] = {"garlic", "onions", "fence", "rain", "frost", "mulched", "beds", "hay"};

// The eight words in turn, up to `bytes` bytes.
std::string eight_words(std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 16);
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        if (i > 0) text += ' ';
        text += kEightWords[i % std::size(kEightWords)];
    }
    return text;
}

// The eight words repeated to `count` words.
std::string eight_words_repeated(std::size_t count) {
    std::string query;
    for (std::size_t i = 0; i < count; ++i)
        query += std::string(i ? " " : "") + kEightWords[i % std::size(kEightWords)];
    return query;
}
std::string eight_words_to_64() { return eight_words_repeated(64); }

// 64 spellings of "garlic" that differ only in case: every one is its own word to the match rule,
// and every one matches every "garlic" of the text.
std::string garlic_in_64_cases() {
    std::string query;
    for (unsigned mask = 0; mask < 64; ++mask) {
        std::string word = "garlic";
        for (unsigned i = 0; i < 6; ++i) {
            if (mask & (1u << i)) word[i] = static_cast<char>(word[i] - 'a' + 'A');
        }
        query += (mask ? " " : "") + word;
    }
    return query;
}

// One word of 4,000 hyphenated pieces, which FTS5 would read as one phrase of 4,000 words.
std::string hyphenated_phrase() {
    std::string query = "garlic";
    for (int i = 1; i < 4000; ++i) query += std::string("-") + kEightWords[i % std::size(kEightWords)];
    return query;
}

// The phrase of the text's first words, as many as a quoted search takes.
std::string quoted_longest_phrase() { return "\"" + eight_words_repeated(search::kMaxSearchWords) + "\""; }

// "garlic" over and over, up to `bytes` bytes.
std::string one_word(std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 8);
    while (text.size() < bytes) text += "garlic ";
    return text;
}

// "garlic" as many times as a quoted search takes: a phrase that matches at every word of
// one_word's text.
std::string quoted_longest_garlics() {
    std::string query = "\"garlic";
    for (std::size_t i = 1; i < search::kMaxSearchWords; ++i) query += " garlic";
    return query + "\"";
}

struct Fixture : bench::BenchApp {
    Fixture(std::size_t bytes, std::string (*make_text)(std::size_t)) {
        const std::string text = make_text(bytes);
        auto filled = app.db->with_conn([&](db::Connection& conn) -> Result<void> {
            auto tx = db::Transaction::begin(conn);
            if (!tx) return std::unexpected(tx.error());
            if (auto r = db::execute(
                    conn, "INSERT INTO journal_entries (entry_date, text, tags) VALUES ('2024-05-01', ?1, '')", text);
                !r) {
                return r;
            }
            if (auto r = db::execute(conn,
                                     "INSERT INTO maintenance_tasks (title, category, status, location, description) "
                                     "VALUES ('Barn roof', 'grounds', 'open', 'barn', ?1)",
                                     text);
                !r) {
                return r;
            }
            return tx->commit();
        });
        if (!filled) std::abort();
    }
};

Fixture& fixture(const benchmark::State& state, std::string (*make_text)(std::size_t) = &long_text) {
    static std::map<std::pair<std::int64_t, std::string (*)(std::size_t)>, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[{state.range(0), make_text}];
    if (!f) f = std::make_unique<Fixture>(static_cast<std::size_t>(state.range(0)) * 1024, make_text);
    return *f;
}

// The journal search's full-text statement less its excerpt column, written out here so that the
// raw figure owes nothing to the command's code (the task search's is the global search's).
constexpr const char* kJournalRawSql =
    "SELECT e.id, e.entry_date, e.tags FROM journal_entries_fts JOIN journal_entries e "
    "ON e.id = journal_entries_fts.rowid WHERE journal_entries_fts MATCH ?1 ORDER BY rank LIMIT ?2";

void command(benchmark::State& state, const char* name, const std::string& body,
             std::string (*make_text)(std::size_t) = &long_text) {
    auto& f = fixture(state, make_text);
    for (auto _ : state) {
        auto reply = ipc::answer(f.table, f.app, name, body);
        if (!reply.ok) std::abort();
        benchmark::DoNotOptimize(reply);
    }
}

template <class Step>
void raw(benchmark::State& state, Step step) {
    auto& f = fixture(state);
    const std::string match = search::fts_match_query(kQuery).expression;
    for (auto _ : state) {
        const auto rows = f.app.db->with_conn([&](db::Connection& conn) { return step(conn, match); });
        if (rows == 0) std::abort();
        benchmark::DoNotOptimize(rows);
    }
}

void BM_SearchJournal(benchmark::State& state) { command(state, "search_journal", R"({"query":"garlic"})"); }
void BM_SearchJournalRaw(benchmark::State& state) {
    raw(state, [](const db::Connection& conn, const std::string& match) {
        return bench::step_raw(conn, kJournalRawSql, match, std::int64_t{25});
    });
}
void BM_SearchMaintenanceTasks(benchmark::State& state) {
    command(state, "search_maintenance_tasks", R"({"query":"garlic"})");
}
void BM_SearchMaintenanceTasksRaw(benchmark::State& state) {
    raw(state, [](const db::Connection& conn, const std::string& match) {
        return bench::step_raw(conn, bench::kGlobalTaskBareSql, match, std::int64_t{25});
    });
}
void BM_GlobalSearch(benchmark::State& state) { command(state, "global_search", R"({"query":"garlic"})"); }
void BM_GlobalSearchRaw(benchmark::State& state) {
    raw(state, [](const db::Connection& conn, const std::string& match) {
        std::int64_t rows = bench::step_raw(conn, bench::kGlobalJournalBareSql, match, std::int64_t{5}) +
                            bench::step_raw(conn, bench::kGlobalTaskBareSql, match, std::int64_t{5});
        for (const char* sql : bench::kGlobalSubstringSql) {
            rows += bench::step_raw(conn, sql, "%garlic%", std::int64_t{5});
        }
        return rows;
    });
}

// The query as a command's body.
std::string query_body(const std::string& query) {
    std::string body = R"({"query":)";
    ipc::append_json_string(body, query);
    return body + "}";
}

void BM_RepeatedWords(benchmark::State& state, const char* name, std::string (*make_query)()) {
    command(state, name, query_body(make_query()), &eight_words);
}
void BM_OneWord(benchmark::State& state, const char* name, std::string (*make_query)()) {
    command(state, name, query_body(make_query()), &one_word);
}

// The text sizes, in KiB.
void sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("kib")->Arg(100)->Arg(1024)->Arg(4096)->Arg(10240)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_SearchJournal)->Apply(sizes);
BENCHMARK(BM_SearchJournalRaw)->Apply(sizes);
BENCHMARK(BM_SearchMaintenanceTasks)->Apply(sizes);
BENCHMARK(BM_SearchMaintenanceTasksRaw)->Apply(sizes);
BENCHMARK(BM_GlobalSearch)->Apply(sizes);
BENCHMARK(BM_GlobalSearchRaw)->Apply(sizes);
BENCHMARK_CAPTURE(BM_RepeatedWords, search_journal_eight_to_64, "search_journal", &eight_words_to_64)->Apply(sizes);
BENCHMARK_CAPTURE(BM_RepeatedWords, search_journal_64_cases, "search_journal", &garlic_in_64_cases)->Apply(sizes);
BENCHMARK_CAPTURE(BM_RepeatedWords, search_journal_quoted_longest, "search_journal", &quoted_longest_phrase)
    ->Apply(sizes);
BENCHMARK_CAPTURE(BM_RepeatedWords, search_journal_hyphenated, "search_journal", &hyphenated_phrase)->Apply(sizes);
BENCHMARK_CAPTURE(BM_RepeatedWords, search_maintenance_tasks_eight_to_64, "search_maintenance_tasks",
                  &eight_words_to_64)
    ->Apply(sizes);
BENCHMARK_CAPTURE(BM_RepeatedWords, global_search_eight_to_64, "global_search", &eight_words_to_64)->Apply(sizes);
BENCHMARK_CAPTURE(BM_RepeatedWords, global_search_64_cases, "global_search", &garlic_in_64_cases)->Apply(sizes);
BENCHMARK_CAPTURE(BM_OneWord, search_journal_quoted_longest, "search_journal", &quoted_longest_garlics)->Apply(sizes);
BENCHMARK_CAPTURE(BM_OneWord, global_search_quoted_longest, "global_search", &quoted_longest_garlics)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
