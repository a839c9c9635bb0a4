// The maintenance reads at their heaviest: the whole task list over 10,000 tasks, one in three
// with photos (each row counts its photos through the attachments' entity index), and the task
// search over 100,000 tasks. Each runs through the command interface (argument reading, the
// match rule, row reading and JSON writing included) and as the same SQL stepped directly with
// the SQLite API (every column read, nothing built); the ratio is printed after the run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "bench_app.hpp"
#include "db/query.hpp"
#include "global_search_sql.hpp"
#include "search/fts_match_query.hpp"

namespace {

using namespace fennmoor;

// Forty words, picked with equal weight. "furnace" and "filter" must stay in the list, because
// kQuery looks for them and the raw search aborts unless it steps exactly 25 rows.
constexpr const char* kWords[] = {
    "leak",    "faucet", "gutter",   "roof",  "shingle", "paint",   "fence",     "post",   "furnace",    "filter",
    "pump",    "well",   "pressure", "tank",  "window",  "caulk",   "door",      "hinge",  "deck",       "stain",
    "chimney", "flue",   "drain",    "pipe",  "valve",   "breaker", "outlet",    "switch", "light",      "porch",
    "step",    "barn",   "siding",   "mower", "blade",   "hose",    "sprinkler", "septic", "insulation", "attic"};
constexpr const char* kStatuses[] = {"open", "in-progress", "done", "deferred"};
constexpr const char* kPriorities[] = {"low", "med", "high"};
// One whole word and one cut short. In kWords only "filter" begins with "filt", so hits depend on
// the match rule taking a word as a prefix.
constexpr const char* kQuery = "furnace filt";

// Fills the database that BenchApp opens, through the same connection wrapper the benchmarks read
// with. The fill happens in the constructor, so a Fixture that exists is complete.
struct Fixture : bench::BenchApp {
    explicit Fixture(int tasks) {
        // A fixed seed and a plain modulo keep the texts the same from run to run. The words()
        // calls among one insert's arguments are evaluated in an order the compiler chooses, so
        // another compiler may deal the words to the columns differently.
        std::mt19937 random(7);
        auto words = [&](int count) {
            std::string text;
            for (int w = 0; w < count; ++w) {
                if (!text.empty()) text += ' ';
                text += kWords[random() % std::size(kWords)];
            }
            return text;
        };
        auto filled = app.db->with_conn([&](db::Connection& conn) -> Result<void> {
            // One transaction around the whole fill. Outside one, SQLite would commit each insert
            // by itself, and the larger farm has 100,000 tasks and 133,336 attachment rows.
            auto tx = db::Transaction::begin(conn);
            if (!tx) return std::unexpected(tx.error());
            for (int p = 0; p < 40; ++p) {
                if (auto r =
                        db::execute(conn, "INSERT INTO maintenance_projects (title, category) VALUES (?1, 'other')",
                                    "Project " + std::to_string(p));
                    !r) {
                    return r;
                }
            }
            for (int i = 0; i < tasks; ++i) {
                // Three tasks in four have no project, so the list's LEFT JOIN has rows to keep
                // without a match. Ids come from multiples of 4, giving 1, 5, up to 37: ten of the
                // forty projects are used, counting on ids that start at 1 in a new table. Status
                // also turns on i % 4, so each task with a project is "open".
                const std::optional<std::int64_t> project =
                    i % 4 == 0 ? std::optional<std::int64_t>(i % 40 + 1) : std::nullopt;
                char opened[16];
                // The day stops at 28, so the date exists in every month. Task 47 gives year 15 +
                // 7, month 1 + 11 and day 1 + 19, that is "2022-12-20": ten characters and the
                // terminator, within the 16.
                std::snprintf(opened, sizeof opened, "20%02d-%02d-%02d", 15 + i % 10, 1 + i % 12, 1 + i % 28);
                // Priority repeats every 3 tasks and status every 4, so each run of 12 tasks holds
                // every pair of the two once. Descriptions are 15 to 34 words long.
                if (auto r = db::execute(conn,
                                         "INSERT INTO maintenance_tasks (title, category, priority, location, "
                                         "description, status, opened_at, cost, project_id) "
                                         "VALUES (?1, 'plumbing', ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                                         words(3), kPriorities[i % 3], words(1), words(15 + i % 20), kStatuses[i % 4],
                                         std::string(opened), double(i % 300), project);
                    !r) {
                    return r;
                }
                // Read before the attachments go in, since each of those inserts moves the
                // connection's last row id.
                const auto id = conn.last_insert_rowid();
                // Photos on one task in three, and as many rows of other owner kinds.
                for (int a = 0; a < (i % 3 == 0 ? 2 : 0); ++a) {
                    // Both kinds carry the same entity_id, so a count that left out entity_type
                    // would give 4 where the task has 2. The file name joins task, kind and
                    // number, as in "3maintenance_task0.jpg", and so never repeats.
                    for (const char* kind : {"maintenance_task", "journal_entry"}) {
                        if (auto r = db::execute(conn,
                                                 "INSERT INTO attachments (entity_type, entity_id, filename, "
                                                 "original_filename, mime_type, size_bytes) "
                                                 "VALUES (?1, ?2, ?3, 'p.jpg', 'image/jpeg', 1000)",
                                                 kind, id, std::to_string(i) + kind + std::to_string(a) + ".jpg");
                            !r) {
                            return r;
                        }
                    }
                }
            }
            return tx->commit();
        });
        // Timings over a partly filled farm would mean nothing, so a failed insert or commit ends
        // the run.
        if (!filled) std::abort();
    }
};

// One farm for each task count, built at the first request and kept until exit. The library calls
// a benchmark function several times while it looks for an iteration count, and the map keeps
// those calls from filling the farm again. Callers fetch it before their timed loop, which keeps
// the fill out of the figures.
Fixture& fixture(int tasks) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[tasks];
    if (!f) f = std::make_unique<Fixture>(tasks);
    return *f;
}

// Binds args in order and gives back the number of rows stepped, which callers check. It goes
// through with_conn, so the raw figure includes taking the connection.
template <class... Args>
std::int64_t step_raw(Fixture& f, std::string_view sql, const Args&... args) {
    return f.app.db->with_conn([&](db::Connection& conn) { return bench::step_raw(conn, sql, args...); });
}

// The text the list command runs, written out here so that the raw figure owes nothing to it; the
// task search runs the global search's task statement (global_search_sql.hpp).
const std::string kTaskListSql =
    "SELECT t.id, t.title, t.category, t.priority, t.location, t.description, t.status, t.opened_at, "
    "t.completed_at, t.cost, t.project_id, p.title, "
    "(SELECT COUNT(*) FROM attachments a WHERE a.entity_type='maintenance_task' AND a.entity_id = t.id), "
    "t.created_at, t.updated_at FROM maintenance_tasks t LEFT JOIN maintenance_projects p ON p.id = t.project_id "
    "ORDER BY t.status = 'done', CASE t.priority WHEN 'high' THEN 0 WHEN 'med' THEN 1 ELSE 2 END, t.opened_at DESC";

// Filled by measure and read by main. The keys are "list" or "search" followed by " dispatcher" or
// " raw", and must agree in both places.
std::map<std::string, double> g_ns_per_iteration;

template <class Run>
void measure(benchmark::State& state, const std::string& name, Run&& run) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) run();
    const auto spent = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    // Each call overwrites the last, so the final and longest run is the one that stays. 50
    // iterations in 2,000,000,000 ns are stored as 40,000,000.
    g_ns_per_iteration[name] = spent / static_cast<double>(state.iterations());
}

void BM_ListMaintenanceTasks_Dispatcher(benchmark::State& state) {
    auto& f = fixture(10000);
    measure(state, "list dispatcher", [&] {
        auto reply = ipc::answer(f.table, f.app, "list_maintenance_tasks", "{}");
        // A failed command could return early and pass for a fast one, so it stops the run.
        if (!reply.ok) std::abort();
        benchmark::DoNotOptimize(reply);
    });
    state.SetItemsProcessed(state.iterations() * 10000);
}
void BM_ListMaintenanceTasks_RawSql(benchmark::State& state) {
    auto& f = fixture(10000);
    measure(state, "list raw", [&] {
        // The LEFT JOIN keeps tasks without a project, so the count must equal the number of
        // tasks.
        if (step_raw(f, kTaskListSql) != 10000) std::abort();
    });
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ListMaintenanceTasks_Dispatcher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListMaintenanceTasks_RawSql)->Unit(benchmark::kMillisecond);

void BM_SearchMaintenanceTasks_Dispatcher(benchmark::State& state) {
    auto& f = fixture(100000);
    // kQuery goes into the JSON unescaped, so it must hold no quote or backslash.
    const std::string body = std::string(R"({"query":")") + kQuery + R"("})";
    measure(state, "search dispatcher", [&] {
        auto reply = ipc::answer(f.table, f.app, "search_maintenance_tasks", body);
        // A reply can be ok without holding any hits; the size check makes sure rows were written.
        if (!reply.ok || reply.json.size() < 100) std::abort();
        benchmark::DoNotOptimize(reply);
    });
}
void BM_SearchMaintenanceTasks_RawSql(benchmark::State& state) {
    auto& f = fixture(100000);
    // Built once, outside the timed loop, so the raw figure does not pay for the match rule.
    const auto match = search::fts_match_query(kQuery).expression;
    measure(state, "search raw", [&] {
        if (step_raw(f, bench::kGlobalTaskSql, match, std::int64_t{25}) != 25) std::abort();
    });
}
BENCHMARK(BM_SearchMaintenanceTasks_Dispatcher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMaintenanceTasks_RawSql)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out in place of BENCHMARK_MAIN because the ratios can only be printed once the
// benchmarks have run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* kind : {"list", "search"}) {
        const auto dispatcher = g_ns_per_iteration.find(std::string(kind) + " dispatcher");
        const auto raw = g_ns_per_iteration.find(std::string(kind) + " raw");
        // A filter on the command line may have left out one half of the pair, and then there is
        // no ratio to give.
        if (dispatcher == g_ns_per_iteration.end() || raw == g_ns_per_iteration.end()) continue;
        std::printf("%s: dispatcher / raw SQL = %.2f\n", kind, dispatcher->second / raw->second);
    }
    return 0;
}
