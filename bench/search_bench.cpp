// The global search over ten years of records (a journal entry a day, a farm's maintenance tasks,
// pantry, barter log and crop catalogue) through the command interface, next to its five
// statements stepped raw with the same bound texts. Each is run five times over and reported as
// the median (and spread) of those runs, since one slow run on a busy machine says little.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench_app.hpp"
#include "dates.hpp"
#include "global_search_sql.hpp"

namespace {

using namespace fennmoor;

// Counted from 1 January 2016 this ends on 28 December 2025, as the ten years hold three leap
// days.
constexpr int kDays = 3650;
constexpr int kTasks = 800;
constexpr int kPantry = 600;
constexpr int kBarter = 400;
constexpr int kCrops = 150;

// words() takes its index modulo 16, so the list must keep at least 16 entries, and a longer one
// would need that number changed. "Ökra" gives the okra_upper runs a word whose first letter is
// outside ASCII.
const char* const kWords[] = {"garlic",  "tomato",  "rain",   "frost",   "fence", "goats",  "compost", "seedlings",
                              "harvest", "weeding", "market", "pickles", "Ökra",  "squash", "beans",   "mulch"};

// The text depends only on seed and count, so every run searches the same farm. 13 and 16 have no
// common factor, so any 16 words in a row are all different, and a text of 16 or more holds the
// whole list. words(1, 2) takes entries 7 and 4 and gives "seedlings and the fence".
std::string words(int seed, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += ' ';
        text += kWords[(seed * 7 + i * 13) % 16];
        text += i % 5 == 0 ? " and the" : "";
    }
    return text;
}

// Fills five tables in one transaction, since thousands of separate commits would make the start
// slow. The constructor aborts on any error, so the benchmarks see a whole farm or none.
struct Farm : bench::BenchApp {
    Farm() {
        auto filled = app.db->with_conn([](db::Connection& conn) -> Result<void> {
            auto tx = db::Transaction::begin(conn);
            if (!tx) return std::unexpected(tx.error());
            using namespace std::chrono;
            const sys_days first = year(2016) / January / 1;
            for (int d = 0; d < kDays; ++d) {
                // Sixty words hold every entry of kWords at least three times, so "garlic" and
                // "Ökra" are in each of the 3,650 entries: the heaviest case for a search that
                // must choose among its matches.
                auto r = db::execute(conn, "INSERT INTO journal_entries (entry_date, text, tags) VALUES (?1, ?2, '')",
                                     dates::format_iso_date(year_month_day(first + days(d))), words(d, 60));
                if (!r) return r;
            }
            for (int t = 0; t < kTasks; ++t) {
                // The seed moves on by one for the description, so it does not begin with the
                // title's words. At 25 words it also holds the whole list.
                auto r = db::execute(conn,
                                     "INSERT INTO maintenance_tasks (title, category, status, location, description) "
                                     "VALUES (?1, 'grounds', 'open', 'barn', ?2)",
                                     words(t, 4), words(t + 1, 25));
                if (!r) return r;
            }
            for (int p = 0; p < kPantry; ++p) {
                // The number at the end keeps names apart where the words repeat, as they do every
                // 16 items.
                auto r = db::execute(conn,
                                     "INSERT INTO pantry_items (name, category, location, date_added, notes) "
                                     "VALUES (?1, 'canned', 'Cellar', ?2, ?3)",
                                     words(p, 2) + " " + std::to_string(p), "2024-01-01", words(p + 3, 8));
                if (!r) return r;
            }
            for (int b = 0; b < kBarter; ++b) {
                auto r = db::execute(
                    conn,
                    "INSERT INTO barter_exchanges (date, counterparty, given_item, received_item, notes) "
                    "VALUES (?1, ?2, ?3, ?4, ?5)",
                    "2023-05-01", "Neighbour " + std::to_string(b % 30), words(b, 2), words(b + 5, 2), words(b + 2, 6));
                if (!r) return r;
            }
            for (int c = 0; c < kCrops; ++c) {
                // Here a word is rare: "garlic" begins the names of 10 crops (0, 16, up to 144)
                // and "Ökra" those of 9.
                auto r = db::execute(conn, "INSERT INTO crops (name, variety, notes) VALUES (?1, ?2, ?3)",
                                     std::string(kWords[c % 16]) + " " + std::to_string(c),
                                     "Variety " + std::to_string(c), words(c, 5));
                if (!r) return r;
            }
            return tx->commit();
        });
        if (!filled) std::abort();
    }
};

// Shared by all six runs and built by the first of them, before its timed loop.
Farm& farm() {
    static Farm f;
    return f;
}

void BM_GlobalSearch_Dispatcher(benchmark::State& state, const char* body) {
    auto& f = farm();
    for (auto _ : state) {
        auto reply = ipc::answer(f.table, f.app, "global_search", body);
        // Only a failure stops the run; the no_hits search is expected to succeed with nothing
        // found.
        if (!reply.ok) std::abort();
        benchmark::DoNotOptimize(reply);
    }
}
// The full-text statements take match and the substring ones take pattern. Both are written by
// hand at the registrations below and must say the same as the query in the dispatcher run of that
// name.
void BM_GlobalSearch_RawSql(benchmark::State& state, const char* match, const char* pattern) {
    auto& f = farm();
    for (auto _ : state) {
        std::int64_t rows = 0;
        // One hold of the connection covers all the statements of an iteration.
        f.app.db->with_conn([&](db::Connection& conn) {
            for (const char* sql : bench::kGlobalFullTextSql) {
                rows += bench::step_raw(conn, sql, match, std::int64_t{5});
            }
            for (const char* sql : bench::kGlobalSubstringSql) {
                rows += bench::step_raw(conn, sql, pattern, std::int64_t{5});
            }
        });
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK_CAPTURE(BM_GlobalSearch_Dispatcher, garlic, R"({"query":"garlic"})")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// In FTS5 a quoted term followed by a star matches words that begin with it, while the percent
// signs let the pattern match anywhere in a text.
BENCHMARK_CAPTURE(BM_GlobalSearch_RawSql, garlic, "\"garlic\"*", "%garlic%")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_GlobalSearch_Dispatcher, okra_upper, R"({"query":"ÖKRA"})")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// SQLite's own LIKE ignores case for ASCII letters only, so to it Ö and ö are different; the
// pattern therefore spells out the lower-case form, while the full-text term keeps the capitals of
// the query.
BENCHMARK_CAPTURE(BM_GlobalSearch_RawSql, okra_upper, "\"ÖKRA\"*", "%ökra%")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// No text in the farm contains these letters, so this is the cost of finding nothing: a substring
// scan gets no early match to stop at.
BENCHMARK_CAPTURE(BM_GlobalSearch_Dispatcher, no_hits, R"({"query":"zzyzx"})")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_GlobalSearch_RawSql, no_hits, "\"zzyzx\"*", "%zzyzx%")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
