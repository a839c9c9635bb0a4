// The garden's heavy reads, each through the command interface (argument reading and JSON
// writing included), as a direct call of the command function, and as the same SQL stepped
// directly with the SQLite API (every column read, nothing built): the plantings of a year over
// 5,000, 10,000 and 50,000 plantings, the week schedule over 5,000, and the harvest roll-up over
// 50,000 events.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "bench_app.hpp"
#include "commands/harvest.hpp"
#include "dates.hpp"
#include "db/query.hpp"

namespace {

using namespace fennmoor;

constexpr int kPlantings = 5000;  // the week schedule's and the roll-up's farm
// The same total for every farm, so a farm with more plantings has fewer events on each.
constexpr int kHarvests = 50000;
constexpr int kBeds = 60;
constexpr int kCrops = 150;
constexpr std::int64_t kYear = 2025;

// Day n counted from 0 at 1 January, wrapping at the year's end: 0 and 365 both give 2025-01-01.
// 2025 has 365 days, so the result never leaves the year.
std::string day_of_2025(int n) {
    using namespace std::chrono;
    return dates::format_iso_date(year_month_day(sys_days(year(2025) / January / 1) + days(n % 365)));
}

struct Fixture : bench::BenchApp {
    explicit Fixture(int plantings) {
        // Everything is inserted in one transaction, parents before children, as plantings refer
        // to beds and crops, and harvest events to plantings. Any failure returns early and aborts
        // the run below.
        auto filled = app.db->with_conn([plantings](db::Connection& conn) -> Result<void> {
            auto tx = db::Transaction::begin(conn);
            if (!tx) return std::unexpected(tx.error());
            for (int b = 0; b < kBeds; ++b) {
                // 60 beds share 40 names, so "Bed 0" to "Bed 19" occur twice and sorting by bed
                // name meets ties.
                auto r = db::execute(conn, "INSERT INTO beds (name) VALUES (?1)", "Bed " + std::to_string(b % 40));
                if (!r) return r;
            }
            for (int c = 0; c < kCrops; ++c) {
                // 150 crops share 90 names, so "Crop 0" to "Crop 59" occur twice, told apart by
                // variety.
                auto r = db::execute(conn, "INSERT INTO crops (name, variety) VALUES (?1, ?2)",
                                     "Crop " + std::to_string(c % 90), "Variety " + std::to_string(c));
                if (!r) return r;
            }
            for (int p = 0; p < plantings; ++p) {
                // One in ten without a bed; dates spread over the year, some missing.
                const std::optional<std::int64_t> bed =
                    p % 10 == 0 ? std::nullopt : std::optional<std::int64_t>(p % kBeds + 1);
                // Seed dates scatter over the first 300 days and the other dates follow at fixed
                // distances. For p = 1, d is 7: seeded 2025-01-08, transplanted 2025-02-07,
                // planted 2025-02-12, harvest expected from 2025-03-09 to 2025-03-24. Every third
                // planting has no transplant date.
                const int d = (p * 7) % 300;
                auto r =
                    db::execute(conn,
                                "INSERT INTO plantings (crop_id, bed_id, year, seed_start_date, transplant_date, "
                                "planting_date, expected_harvest_start, expected_harvest_end, quantity_planted) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                                std::int64_t{p % kCrops + 1}, bed, kYear, day_of_2025(d),
                                p % 3 == 0 ? std::nullopt : std::optional(day_of_2025(d + 30)), day_of_2025(d + 35),
                                day_of_2025(d + 60), day_of_2025(d + 75), std::int64_t{p % 50});
                if (!r) return r;
            }
            static const char* const units[] = {"lbs", "bunches", "each"};
            static const char* const dispositions[] = {"fresh", "frozen", "canned", "gifted", "bartered"};
            for (int h = 0; h < kHarvests; ++h) {
                // Events go round the plantings in turn: with 5,000 plantings each gets ten, with
                // 50,000 one. The ids p + 1 rely on a new table numbering its rows from 1.
                // Quantities run from 0 to 4 in steps of 0.25.
                auto r = db::execute(conn,
                                     "INSERT INTO harvest_events (planting_id, date, quantity, unit, disposition) "
                                     "VALUES (?1, ?2, ?3, ?4, ?5)",
                                     std::int64_t{h % plantings + 1}, day_of_2025(h), 0.25 * (h % 17), units[h % 3],
                                     dispositions[h % 5]);
                if (!r) return r;
            }
            return tx->commit();
        });
        if (!filled) std::abort();
    }
};

// One farm per number of plantings, filled at its first use.
Fixture& fixture(int plantings = kPlantings) {
    // Each farm is held by pointer and never removed, so a returned reference stays valid while
    // farms of other sizes are added. Each has its own directory and database through BenchApp.
    static std::map<int, std::unique_ptr<Fixture>> farms;
    auto& farm = farms[plantings];
    if (!farm) farm = std::make_unique<Fixture>(plantings);
    return *farm;
}

// Runs the statement on the farm's connection and passes back the row count. The arguments are
// captured by reference, which is fine as the lambda is used only during this call.
template <class... Args>
std::int64_t step_raw(Fixture& f, const char* sql, const Args&... args) {
    return f.app.db->with_conn([&](db::Connection& conn) { return bench::step_raw(conn, sql, args...); });
}

// The texts the commands run (the planting list's, the schedule's and the roll-up's).
constexpr const char* kPlantingsOfYearSql =
    "SELECT p.id, p.crop_id, p.bed_id, p.year, p.seed_start_date, p.transplant_date, p.planting_date, "
    "p.expected_harvest_start, p.expected_harvest_end, p.actual_harvest_date, p.quantity_planted, p.notes, "
    "p.created_at, p.updated_at, c.name, c.variety, c.color, b.name "
    "FROM plantings p JOIN crops c ON c.id = p.crop_id LEFT JOIN beds b ON b.id = p.bed_id "
    "WHERE p.year = ?1 ORDER BY b.name, c.name";
// There is no WHERE clause, so every planting is read, whatever the week. The LEFT JOIN keeps the
// one in ten without a bed, which an inner join would drop, making the row count fall short of
// kPlantings.
constexpr const char* kScheduleSql =
    "SELECT p.id, c.name, c.variety, b.name, p.quantity_planted, p.year, p.seed_start_date, p.transplant_date, "
    "p.planting_date, p.expected_harvest_start, p.expected_harvest_end "
    "FROM plantings p JOIN crops c ON c.id = p.crop_id LEFT JOIN beds b ON b.id = p.bed_id";
// The month comes out as a number: '2025-03-09' gives '03', cast to 3. BETWEEN includes both end
// dates. The rows are not summed here, so adding them up is not part of the raw time.
constexpr const char* kRollupSql =
    "SELECT c.name, c.variety, CAST(strftime('%m', h.date) AS INTEGER) AS month, h.quantity, h.unit, "
    "h.disposition FROM harvest_events h JOIN plantings p ON p.id = h.planting_id "
    "JOIN crops c ON c.id = p.crop_id WHERE h.date BETWEEN ?1 AND ?2";

// The argument is the number of plantings, all in the year listed; per-planting time should not
// grow with it.
void BM_ListPlantingsByYear_Dispatcher(benchmark::State& state) {
    // Fetching the farm before the loop keeps the filling of a new one out of the measured time.
    auto& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto reply = ipc::answer(f.table, f.app, "list_plantings_by_year", R"({"year":2025})");
        if (!reply.ok) std::abort();
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_ListPlantingsByYear_RawSql(benchmark::State& state) {
    auto& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Every planting is given kYear, so the query must return exactly as many rows as the farm
        // has plantings.
        if (step_raw(f, kPlantingsOfYearSql, kYear) != state.range(0)) std::abort();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Each size runs as its own benchmark on its own farm. Items are counted as plantings, so the item
// rates of the three sizes can be compared directly.
BENCHMARK(BM_ListPlantingsByYear_Dispatcher)->Arg(5000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPlantingsByYear_RawSql)->Arg(5000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// One Sunday-to-Saturday week, as the schedule page asks for it.
constexpr const char* kWeek = R"({"weekStart":"2025-06-01","weekEnd":"2025-06-07"})";

void BM_ListWeekSchedule_Dispatcher(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(ipc::answer(f.table, f.app, "list_week_schedule", kWeek));
}
void BM_ListWeekSchedule_Function(benchmark::State& state) {
    auto& f = fixture();
    std::size_t items = 0;
    for (auto _ : state) {
        // Asks for the same week as kWeek, but with the arguments already in a struct and the
        // result left as C++ values, so the gap to the dispatcher's time is the cost of the
        // interface.
        auto list =
            commands::harvest::list_week_schedule(*f.app.db, {.week_start = "2025-06-01", .week_end = "2025-06-07"});
        if (!list) std::abort();
        items = list->size();
    }
    // Reports how many entries the last pass returned, so the time can be read against the size of
    // the list.
    state.counters["items"] = static_cast<double>(items);
}
void BM_ListWeekSchedule_RawSql(benchmark::State& state) {
    for (auto _ : state) {
        if (step_raw(fixture(), kScheduleSql) != kPlantings) std::abort();
    }
}
BENCHMARK(BM_ListWeekSchedule_Dispatcher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListWeekSchedule_Function)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListWeekSchedule_RawSql)->Unit(benchmark::kMillisecond);

void BM_MonthlyHarvestRollup_Dispatcher(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(ipc::answer(f.table, f.app, "monthly_harvest_rollup", R"({"year":2025})"));
}
void BM_MonthlyHarvestRollup_Function(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        auto rollup = commands::harvest::monthly_harvest_rollup(*f.app.db, {.year = kYear});
        // The roll-up must hold a total for each of the twelve months; a failed call or another
        // length ends the run.
        if (!rollup || rollup->totals_by_month.size() != 12) std::abort();
    }
}
void BM_MonthlyHarvestRollup_RawSql(benchmark::State& state) {
    for (auto _ : state) {
        // All event dates fall in 2025 and every event has a planting and a crop, so the joins and
        // the date range must let all 50,000 through.
        if (step_raw(fixture(), kRollupSql, "2025-01-01", "2025-12-31") != kHarvests) std::abort();
    }
}
BENCHMARK(BM_MonthlyHarvestRollup_Dispatcher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthlyHarvestRollup_Function)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthlyHarvestRollup_RawSql)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
