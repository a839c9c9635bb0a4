// The year at a glance over a busy year (5,000 plantings of 150 crops, 500 seasonal tasks, goals
// and garlic records), through the command interface (argument reading and JSON writing
// included), as a direct call of the command function, and as the same SQL stepped directly with
// the SQLite API (every column read, nothing built).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_app.hpp"
#include "commands/planning.hpp"
#include "dates.hpp"
#include "db/query.hpp"

namespace {

using namespace fennmoor;

constexpr int kPlantings = 5000;
constexpr int kCrops = 150;
constexpr int kTasks = 500;
constexpr int kGoals = 40;
constexpr int kGarlic = 12;
// The year also stands in day_of_2025 and in the dispatcher's request body, so changing it here
// alone would leave the dates and the request on 2025. It is 64 bits wide like the other integers
// bound to the statements.
constexpr std::int64_t kYear = 2025;
constexpr const char* kSeasons[] = {"spring", "summer", "fall", "winter"};

// Day 0 is 1 January, and the calendar arithmetic carries over month and year ends: 52 gives
// 2025-02-22 and 370 gives 2026-01-06. The remainder keeps the result between 2025-01-01 and
// 2026-02-04.
std::string day_of_2025(int n) {
    using namespace std::chrono;
    return dates::format_iso_date(year_month_day(sys_days(year(2025) / January / 1) + days(n % 400)));
}

// Fills the farm in one transaction, crops before the plantings that refer to them. Any failed
// insert returns before the commit, and the constructor then aborts, so no benchmark runs on part
// of a farm.
struct Fixture : bench::BenchApp {
    Fixture() {
        auto filled = app.db->with_conn([](db::Connection& conn) -> Result<void> {
            auto tx = db::Transaction::begin(conn);
            if (!tx) return std::unexpected(tx.error());
            for (int c = 0; c < kCrops; ++c) {
                // Names repeat after 90 crops, so crops 0 and 90 are both "Crop 0" and differ only
                // by variety. Two crops that share a name are 90 apart, which is no multiple of 4,
                // so at most one of them has the empty variety.
                auto r = db::execute(conn, "INSERT INTO crops (name, variety, color) VALUES (?1, ?2, ?3)",
                                     "Crop " + std::to_string(c % 90), c % 4 == 0 ? "" : "Variety " + std::to_string(c),
                                     "#16a34a");
                if (!r) return r;
            }
            for (int p = 0; p < kPlantings; ++p) {
                // Some without a seed start or a harvest end, some running into the next year.
                const int d = (p * 7) % 340;
                auto r = db::execute(
                    conn,
                    "INSERT INTO plantings (crop_id, year, seed_start_date, transplant_date, "
                    "planting_date, expected_harvest_start, expected_harvest_end) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                    std::int64_t{p % kCrops + 1}, kYear, p % 5 == 0 ? std::nullopt : std::optional(day_of_2025(d)),
                    p % 3 == 0 ? std::nullopt : std::optional(day_of_2025(d + 30)), day_of_2025(d + 35),
                    day_of_2025(d + 60), p % 7 == 0 ? std::nullopt : std::optional(day_of_2025(d + 75)));
                if (!r) return r;
            }
            for (int t = 0; t < kTasks; ++t) {
                auto r = db::execute(
                    conn, "INSERT INTO seasonal_tasks (year, season, title, completed) VALUES (?1, ?2, ?3, ?4)", kYear,
                    kSeasons[t % 4], "Task " + std::to_string(t), std::int64_t{t % 3 == 0});
                if (!r) return r;
            }
            for (int g = 0; g < kGoals; ++g) {
                // Ten of the forty goals have no target date. The last dated one falls on day 351,
                // so every target stays within the year, and progress runs from 0 to 78.
                auto r =
                    db::execute(conn,
                                "INSERT INTO annual_goals (year, description, category, target_date, progress_percent) "
                                "VALUES (?1, ?2, 'garden', ?3, ?4)",
                                kYear, "Goal " + std::to_string(g),
                                g % 4 == 0 ? std::nullopt : std::optional(day_of_2025(g * 9)), std::int64_t{g * 2});
                if (!r) return r;
            }
            for (int g = 0; g < kGarlic; ++g) {
                // Garlic is planted the autumn before, so the planting date lies in 2024 while the
                // record belongs to the harvest year. Harvests run from 30 June to 11 July, and
                // the first record weighs 0.
                auto r =
                    db::execute(conn,
                                "INSERT INTO garlic_records (year, variety, cloves_planted, planting_date, "
                                "harvest_date, harvest_weight_lbs, replant_cloves, size_grade_distribution, notes) "
                                "VALUES (?1, ?2, 40, '2024-10-20', ?3, ?4, 10, '{}', '')",
                                kYear, "Variety " + std::to_string(g), day_of_2025(180 + g), 2.5 * g);
                if (!r) return r;
            }
            return tx->commit();
        });
        if (!filled) std::abort();
    }
};

// Built at the first call and shared by the three benchmarks, which each call it before their loop
// so that the fill is not timed.
Fixture& fixture() {
    static Fixture farm;
    return farm;
}

// The statements the command runs, in its order: crops, goals, two counts per season, garlic.
constexpr const char* kCropsSql =
    "SELECT p.crop_id, c.name, c.variety, c.color, p.seed_start_date, p.transplant_date, p.planting_date, "
    "p.expected_harvest_start, p.expected_harvest_end FROM plantings p JOIN crops c ON c.id = p.crop_id "
    "WHERE p.year = ?1";
constexpr const char* kGoalsSql = "SELECT description, target_date, progress_percent FROM annual_goals WHERE year = ?1";
// Run once per season with the season's name as ?2, as is the statement below, so the two make 8
// of the 11 statements in one raw iteration.
constexpr const char* kTotalSql = "SELECT COUNT(*) FROM seasonal_tasks WHERE year = ?1 AND season = ?2";
constexpr const char* kDoneSql =
    "SELECT COUNT(*) FROM seasonal_tasks WHERE year = ?1 AND season = ?2 AND completed = 1";
constexpr const char* kGarlicSql =
    "SELECT variety, harvest_weight_lbs, harvest_date, planting_date FROM garlic_records WHERE year = ?1";

void BM_YearAtAGlance_Dispatcher(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        auto reply = ipc::answer(f.table, f.app, "get_year_at_a_glance", R"({"year":2025})");
        if (!reply.ok) std::abort();
        benchmark::DoNotOptimize(reply);
    }
}
// Calls the command without the table or any JSON, so the gap to the dispatcher's figure is the
// cost of reading the arguments and writing the reply.
void BM_YearAtAGlance_Function(benchmark::State& state) {
    auto& f = fixture();
    std::size_t rows = 0;
    for (auto _ : state) {
        auto glance = commands::planning::get_year_at_a_glance(*f.app.db, {.year = kYear});
        if (!glance) std::abort();
        rows = glance->rows.size();
    }
    // The rows of the last iteration; the farm does not change between iterations, so one value
    // stands for them all. It shows next to the time how much the command built.
    state.counters["rows"] = static_cast<double>(rows);
}
void BM_YearAtAGlance_RawSql(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        // One lock for every statement, as the command holds it.
        f.app.db->with_conn([](db::Connection& conn) {
            // Holds because every planting is in kYear and has a crop, so the inner join loses
            // none. A lower count would mean less work than the command does.
            if (bench::step_raw(conn, kCropsSql, kYear) != kPlantings) std::abort();
            // The remaining counts are not checked, only kept in use so that the compiler cannot
            // drop them.
            benchmark::DoNotOptimize(bench::step_raw(conn, kGoalsSql, kYear));
            for (const char* season : kSeasons) {
                benchmark::DoNotOptimize(bench::step_raw(conn, kTotalSql, kYear, season));
                benchmark::DoNotOptimize(bench::step_raw(conn, kDoneSql, kYear, season));
            }
            benchmark::DoNotOptimize(bench::step_raw(conn, kGarlicSql, kYear));
        });
    }
}
BENCHMARK(BM_YearAtAGlance_Dispatcher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearAtAGlance_Function)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearAtAGlance_RawSql)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
