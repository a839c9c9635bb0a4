// The three searches when they find one long record: a journal entry and a maintenance task whose
// texts are 0.1, 1, 4 and 10 MiB of sentences, the searched word in about one word of thirty.
// Each runs through the command interface (the match rule, the marked excerpt, row reading and
// JSON writing included) and as the same match stepped raw without the excerpt column: what the
// command costs beyond the raw figure is, nearly all of it, the excerpt.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench_app.hpp"
#include "global_search_sql.hpp"
#include "db/query.hpp"
#include "search/fts_match_query.hpp"

namespace {

using namespace fennmoor;

constexpr const char* kWords[] = {
    "planted", "onions", "fence", "rain", "frost", "mulched", "beds", "tractor", "hay", "goats",
    "tomatoes", "squash", "seedlings", "greenhouse", "water", "pump", "chickens", "eggs", "north",
    "field", "weeded", "compost", "sunny", "cold", "wind", "repaired", "barn", "roof", "market", "garlic"};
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

struct Fixture : bench::BenchApp {
    explicit Fixture(std::size_t bytes) {
        const std::string text = long_text(bytes);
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

Fixture& fixture(const benchmark::State& state) {
    static std::map<std::int64_t, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[state.range(0)];
    if (!f) f = std::make_unique<Fixture>(static_cast<std::size_t>(state.range(0)) * 1024);
    return *f;
}

// The journal search's full-text statement less its excerpt column, written out here so that the
// raw figure owes nothing to the command's code (the task search's is the global search's).
constexpr const char* kJournalRawSql =
    "SELECT e.id, e.entry_date, e.tags FROM journal_entries_fts JOIN journal_entries e "
    "ON e.id = journal_entries_fts.rowid WHERE journal_entries_fts MATCH ?1 ORDER BY rank LIMIT ?2";

void command(benchmark::State& state, const char* name, const char* body) {
    auto& f = fixture(state);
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

}  // namespace

BENCHMARK_MAIN();
