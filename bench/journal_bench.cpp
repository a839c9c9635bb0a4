// The journal's reads over ten years of daily entries (3,650) and over 100,000 entries: the
// search and the calendar's day indicators, each through the command interface (argument
// reading, the match rule, row mapping and JSON writing included) and as the same SQL stepped
// directly with the SQLite API (every column read, nothing built). The ratio of the two is the
// cost of the layers above SQLite. A search of 32,000 pasted words shows what one query can cost.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench_app.hpp"
#include "dates.hpp"
#include "db/query.hpp"
#include "search/fts_match_query.hpp"

namespace {

using namespace fennmoor;
using namespace std::chrono;

// Times two journal reads against generated entries, at sizes given as benchmark arguments. Each
// size has its own fixture, built on first request and then shared by the benchmarks that ask for
// it. The command versions send a JSON body through ipc::answer, while the raw ones hand their SQL
// and a binding callback to direct(), which prepares, binds, steps and finalizes one statement per
// iteration.
constexpr const char* kWords[] = {
    "planted",  "onions",  "fence",     "rain",       "frost", "mulched",  "beds",     "tractor", "hay",    "goats",
    "tomatoes", "squash",  "seedlings", "greenhouse", "water", "pump",     "chickens", "eggs",    "north",  "field",
    "weeded",   "compost", "sunny",     "cold",       "wind",  "repaired", "barn",     "roof",    "market", "sold",
    "beans",    "peas",    "carrots",   "potatoes",   "dug",   "stored",   "cellar",   "canning"};
constexpr const char* kTags[] = {"garden", "chores", "livestock", "weather", "market", "repairs"};

// Holds one entry for each day without gaps, and keeps the date bounds that window() hands to the
// indicator benchmarks.
struct Fixture : bench::BenchApp {
    std::string first_date, last_date, month_start, month_end;

    explicit Fixture(int entries) {
        // A fixed seed and plain remainders, instead of the library's distributions, whose results
        // differ between implementations, give the same entries on every run and platform.
        std::mt19937 random(42);
        // Both sizes end on the same day, 2023-10-16: 100,000 entries start on 1750-01-01, and
        // 3,650 entries start 96,350 days later, on 2013-10-19.
        const sys_days start = sys_days{1750y / 1 / 1} + days(entries >= 100000 ? 0 : 100000 - 3650);
        auto filled = app.db->with_conn([&](db::Connection& conn) -> Result<void> {
            auto tx = db::Transaction::begin(conn);
            if (!tx) return std::unexpected(tx.error());
            for (int i = 0; i < entries; ++i) {
                std::string text;
                const int words = 20 + static_cast<int>(random() % 40);
                for (int w = 0; w < words; ++w) {
                    if (!text.empty()) text += ' ';
                    text += kWords[random() % std::size(kWords)];
                }
                // The searched words: garlic on one day in twenty, a harvest on one in four.
                if (i % 20 == 1) text += " garlic";
                // As 20 is a multiple of 4, each garlic day is a harvest day too: both words meet
                // at i = 1, 21, 41 and so on, in 183 of 3,650 entries or 5,000 of 100,000. Neither
                // word is in kWords, so the random text adds no further hits.
                if (i % 4 == 1) text += " harvested";
                std::string tags;
                // Draws 0 to 3 tags, repeats allowed. No tags leaves an empty string, a case that
                // kIndicatorSql treats apart.
                for (int t = static_cast<int>(random() % 4); t > 0; --t) {
                    if (!tags.empty()) tags += ',';
                    tags += kTags[random() % std::size(kTags)];
                }
                const auto date = dates::format_iso_date(year_month_day{start + days(i)});
                if (auto r =
                        db::execute(conn, "INSERT INTO journal_entries (entry_date, text, tags) VALUES (?1, ?2, ?3)",
                                    date, text, tags);
                    !r) {
                    return r;
                }
                // A photo on one day in five, and some rows of another owner kind.
                if (i % 5 == 0 || i % 7 == 0) {
                    // last_insert_rowid() is read before this insert runs, so it is the id of the
                    // entry just added. The other owner kind carries an entry's id as well: entry
                    // 7 has such a row and must still count no photos, which tests the entity_type
                    // filter. At i = 35 both conditions hold and the journal kind wins.
                    if (auto r = db::execute(conn,
                                             "INSERT INTO attachments (entity_type, entity_id, filename, "
                                             "original_filename, mime_type, size_bytes) VALUES (?1, ?2, ?3, 'p.jpg', "
                                             "'image/jpeg', 1000)",
                                             i % 5 == 0 ? "journal_entry" : "maintenance_task",
                                             conn.last_insert_rowid(), "f" + std::to_string(i) + ".jpg");
                        !r) {
                        return r;
                    }
                }
            }
            return tx->commit();
        });
        if (!filled) std::abort();
        first_date = dates::format_iso_date(year_month_day{start});
        last_date = dates::format_iso_date(year_month_day{start + days(entries - 1)});
        // The middle month lies well inside the range, so it has an entry for every day: October
        // 2018 with 31 for the small size, November 1886 with 30 for the large one.
        const year_month_day middle{start + days(entries / 2)};
        month_start = dates::format_iso_date(middle.year() / middle.month() / 1);
        month_end = dates::format_iso_date(year_month_day{middle.year() / middle.month() / last});
    }
};

// Looking up a new size leaves a null pointer in the map, which is then filled. Later calls,
// including Google Benchmark's repeated runs of one function, get the same fixture without
// rebuilding it.
Fixture& fixture(int entries) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[entries];
    if (!f) f = std::make_unique<Fixture>(entries);
    return *f;
}

// No entry holds "harv" as a whole word, so a hit needs a prefix match on "harvested".
constexpr const char* kQuery = "garlic harv";

// Steps the statement to its end, reading every column as its stored type.
void step_all(sqlite3_stmt* stmt, benchmark::State& state) {
    std::size_t bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            // The type is asked for first because SQLite leaves it undefined once a value has been
            // converted.
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
            else
                benchmark::DoNotOptimize(sqlite3_column_int64(stmt, c));
            // This runs for numbers too, so their conversion to text is part of the raw figure.
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        }
    }
    benchmark::DoNotOptimize(bytes);
    (void)state;
}

// The connection is obtained once, outside the timed loop, while preparing, binding and finalizing
// are timed in each iteration. The callback gets a fresh statement each time and must bind all its
// parameters.
template <class Bind>
void direct(benchmark::State& state, const char* sql, Bind&& bind) {
    auto& f = fixture(static_cast<int>(state.range(0)));
    f.app.db->with_conn([&](db::Connection& conn) {
        for (auto _ : state) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(conn.raw(), sql, -1, &stmt, nullptr);
            bind(stmt, f);
            step_all(stmt, state);
            sqlite3_finalize(stmt);
        }
    });
}

void BM_SearchJournal(benchmark::State& state) {
    auto& f = fixture(static_cast<int>(state.range(0)));
    // The query holds no quotes or backslashes, so it can be placed in the JSON unescaped.
    const std::string body = std::string(R"({"query":")") + kQuery + R"("})";
    std::size_t hits = 0;
    for (auto _ : state) {
        auto reply = ipc::answer(f.table, f.app, "search_journal", body);
        if (!reply.ok) std::abort();
        // hits holds the size of the last reply in bytes, not a number of matches.
        hits = reply.json.size();
    }
    state.counters["reply_bytes"] = static_cast<double>(hits);
}
BENCHMARK(BM_SearchJournal)->Arg(3650)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A pasted page of text as the query: 32,000 words of the entries' own vocabulary.
void BM_SearchJournalThousandsOfWords(benchmark::State& state) {
    auto& f = fixture(static_cast<int>(state.range(0)));
    std::string query;
    for (int w = 0; w < 32000; ++w) {
        if (!query.empty()) query += ' ';
        // The index wraps round the 38 words of kWords, so the query repeats each of them over 840
        // times.
        query += kWords[w % std::size(kWords)];
    }
    const std::string body = R"({"query":")" + query + R"("})";
    for (auto _ : state) {
        auto reply = ipc::answer(f.table, f.app, "search_journal", body);
        if (!reply.ok) std::abort();
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_SearchJournalThousandsOfWords)->Arg(3650)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SearchJournalDirectSql(benchmark::State& state) {
    // The match expression is built once before timing, so the raw figure leaves out the match
    // rule.
    const auto expression = search::fts_match_query(kQuery).expression;
    direct(state,
           "SELECT e.id, e.entry_date, marked_excerpt(journal_entries_fts, 0, '<<', '>>', ' \u2026 ', 12), e.tags "
           "FROM journal_entries_fts JOIN journal_entries e ON e.id = journal_entries_fts.rowid "
           "WHERE journal_entries_fts MATCH ?1 ORDER BY rank LIMIT ?2",
           [&](sqlite3_stmt* stmt, Fixture&) {
               // SQLITE_STATIC makes SQLite keep the pointer without copying, so expression has to
               // outlive every statement; it does, as direct() returns before it goes out of
               // scope.
               sqlite3_bind_text(stmt, 1, expression.c_str(), -1, SQLITE_STATIC);
               sqlite3_bind_int64(stmt, 2, 25);
           });
}
BENCHMARK(BM_SearchJournalDirectSql)->Arg(3650)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Tags are counted as commas plus one: "garden,market" has 13 characters, 12 without the comma, so
// 13 - 12 + 1 = 2. An empty string would give 1 by that sum, hence the CASE. ISO dates sort as
// text in calendar order, and both bounds are included.
constexpr const char* kIndicatorSql =
    "SELECT e.entry_date, length(trim(e.text, ' ')) > 0, "
    "CASE WHEN e.tags = '' THEN 0 ELSE length(e.tags) - length(replace(e.tags, ',', '')) + 1 END, "
    "(SELECT count(*) FROM attachments a WHERE a.entity_type = 'journal_entry' AND a.entity_id = e.id) "
    "FROM journal_entries e "
    "WHERE e.entry_date >= ?1 AND e.entry_date <= ?2 ORDER BY e.entry_date ASC";

// range(1): 0 = one month (what a calendar asks), 1 = every entry.
std::pair<std::string, std::string> window(const Fixture& f, std::int64_t whole) {
    return whole ? std::pair{f.first_date, f.last_date} : std::pair{f.month_start, f.month_end};
}

void BM_ListJournalDayIndicators(benchmark::State& state) {
    auto& f = fixture(static_cast<int>(state.range(0)));
    const auto [start, end] = window(f, state.range(1));
    const std::string body = R"({"start":")" + start + R"(","end":")" + end + R"("})";
    for (auto _ : state) {
        auto reply = ipc::answer(f.table, f.app, "list_journal_day_indicators", body);
        if (!reply.ok) std::abort();
        benchmark::DoNotOptimize(reply);
    }
}
// The product gives four runs, which cover 31 and 3,650 days for the small size, 30 and 100,000
// for the large one.
BENCHMARK(BM_ListJournalDayIndicators)
    ->ArgsProduct({{3650, 100000}, {0, 1}})
    ->ArgNames({"entries", "all"})
    ->Unit(benchmark::kMicrosecond);

void BM_ListJournalDayIndicatorsDirectSql(benchmark::State& state) {
    auto& f = fixture(static_cast<int>(state.range(0)));
    const auto [start, end] = window(f, state.range(1));
    // start and end are local copies made by window(), and they outlive the statements that point
    // into them.
    direct(state, kIndicatorSql, [&](sqlite3_stmt* stmt, Fixture&) {
        sqlite3_bind_text(stmt, 1, start.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, end.c_str(), -1, SQLITE_STATIC);
    });
}
BENCHMARK(BM_ListJournalDayIndicatorsDirectSql)
    ->ArgsProduct({{3650, 100000}, {0, 1}})
    ->ArgNames({"entries", "all"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
