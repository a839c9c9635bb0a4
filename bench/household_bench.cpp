// The household's heavy paths, each through the command interface (argument reading, row
// mapping, derived fields and JSON writing included) and as the same SQL stepped directly with
// the SQLite API: the pantry list over 5,000 items (every column read, nothing built), and
// cooking a meal of 20 ingredients and planning it again (the same statements, transactions and
// re-reads, with a fixed timestamp).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_app.hpp"
#include "clock.hpp"
#include "dates.hpp"
#include "db/query.hpp"

namespace {

using namespace fennmoor;
using namespace std::chrono;

// Times two household commands, each beside a hand-stepped twin that does the same database work.
// All four benchmarks share one database, filled by the first call to fixture() and outside the
// timed loops; a failed fill or reply, or a wrong count of listed rows, aborts the run instead of
// yielding a figure. The cooking pair writes to that shared database, but its statements touch
// only stock, timestamps and the meal's consumed state, so the list pair still finds 5,000 rows in
// the same order.
constexpr int kPantryItems = 5000;
constexpr int kIngredients = 20;  // half from the pantry, half from the freezer
// The fixture never reads the meal's id back, so its one meal must be the first that the table
// receives. The JSON bodies of the cooking command spell out the same 1.
constexpr std::int64_t kMealId = 1;

struct Fixture : bench::BenchApp {
    Fixture() {
        auto filled = app.db->with_conn([](db::Connection& conn) -> Result<void> {
            // One transaction spans all 5,031 inserts (5,000 pantry items, 10 freezer items, 1
            // meal, 20 ingredients), so they are committed once instead of one by one. An error
            // returns before the commit and ends in the abort below.
            auto tx = db::Transaction::begin(conn);
            if (!tx) return std::unexpected(tx.error());
            static const char* const categories[] = {"canned", "dry", "preserve", "spice", "beverage", "other"};
            for (int i = 0; i < kPantryItems; ++i) {
                // Ten years of stocking, one in eight undated; a third home-canned.
                const bool canned = i % 3 == 0;
                // Multiplying before dividing keeps integer division from turning every offset
                // into 0: item 2 gives 7300 / 5000 = day 1, and the last item 18,246,350 / 5000 =
                // day 3649, which is 2025-12-28.
                const auto added =
                    dates::format_iso_date(year_month_day{sys_days{2016y / 1 / 1} + days(i * 3650 / kPantryItems)});
                auto r = db::execute(
                    conn,
                    "INSERT INTO pantry_items (name, category, quantity, unit, location, date_added, "
                    "expiration, is_home_canned, canning_date, canning_batch, headspace_inches, "
                    "processing_method, notes) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)",
                    "Item " + std::to_string(i % 700), categories[i % 6], 1.0 + i % 24, "jars",
                    "Cellar shelf " + std::to_string(i % 12), i % 8 == 0 ? std::nullopt : std::optional(added),
                    i % 2 ? std::optional<std::string>("2027-01-01") : std::nullopt, canned,
                    canned ? std::optional(added) : std::nullopt,
                    canned ? std::optional<std::string>("B-" + std::to_string(i % 40)) : std::nullopt,
                    canned ? std::optional(0.5) : std::nullopt,
                    canned ? std::optional<std::string>("water-bath") : std::nullopt,
                    i % 5 == 0 ? "from the market" : "");
                if (!r) return r;
            }
            for (int i = 0; i < kIngredients / 2; ++i) {
                // Each cook takes 0.25 lb and one package, and planning the meal again puts
                // nothing back, so the stock starts at a billion of each to stay above zero.
                auto r =
                    db::execute(conn, "INSERT INTO freezer_items (cut, weight_lbs, package_count) VALUES (?1, ?2, ?3)",
                                "Cut " + std::to_string(i), 1e9, std::int64_t{1000000000});
                if (!r) return r;
            }
            if (auto r = db::execute(
                    conn, "INSERT INTO meals (date, meal_type, description) VALUES ('2025-06-15', 'dinner', 'Stew')");
                !r) {
                return r;
            }
            for (int i = 0; i < kIngredients; ++i) {
                // Sources alternate, and i / 2 + 1 numbers them within their kind: i = 0 and 1
                // give pantry item 1 and freezer item 1, i = 18 and 19 the tenth of each. This
                // needs ids that count from 1.
                const bool pantry = i % 2 == 0;
                auto r = db::execute(conn,
                                     "INSERT INTO meal_ingredients (meal_id, source_type, source_id, quantity) "
                                     "VALUES (?1, ?2, ?3, ?4)",
                                     kMealId, pantry ? "pantry" : "freezer", std::int64_t{i / 2 + 1}, 0.25);
                if (!r) return r;
            }
            return tx->commit();
        });
        if (!filled) std::abort();
    }
};

// The static is built on the first call and kept, so the repeated calls Google Benchmark makes
// while it settles on an iteration count do not fill the database again.
Fixture& fixture() {
    static Fixture farm;
    return farm;
}

using bench::step_raw;

// date_added IS NULL is 0 for dated rows and 1 for undated ones, so the 625 undated items come
// last; SQLite would otherwise sort NULL first.
constexpr const char* kPantryListSql =
    "SELECT id, name, category, quantity, unit, location, date_added, expiration, is_home_canned, canning_date, "
    "canning_batch, headspace_inches, processing_method, notes, created_at, updated_at FROM pantry_items "
    "ORDER BY date_added IS NULL, date_added, name";
constexpr const char* kMealSql =
    "SELECT m.id, m.date, m.meal_type, m.description, m.notes, m.consumed, m.consumed_at, m.created_at, "
    "m.updated_at, (SELECT COUNT(*) FROM meal_ingredients mi WHERE mi.meal_id = m.id) FROM meals m WHERE m.id = ?1";

void BM_ListPantryItems_Dispatcher(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        auto reply = ipc::answer(f.table, f.app, "list_pantry_items", "{}");
        if (!reply.ok) std::abort();
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations() * kPantryItems);
}
void BM_ListPantryItems_RawSql(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        // The connection is asked for anew in each iteration, so that step is part of the figure.
        const auto rows = f.app.db->with_conn([](db::Connection& conn) { return step_raw(conn, kPantryListSql); });
        if (rows != kPantryItems) std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kPantryItems);
}
BENCHMARK(BM_ListPantryItems_Dispatcher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPantryItems_RawSql)->Unit(benchmark::kMillisecond);

// One iteration cooks the meal and plans it again, so every iteration deducts its 20 ingredients.
void BM_CookMeal_Dispatcher(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        // Cooking comes first and planning last, so an iteration leaves the meal planned and the
        // next one can cook it again.
        for (const char* body : {R"({"id":1,"consumed":true})", R"({"id":1,"consumed":false})"}) {
            auto reply = ipc::answer(f.table, f.app, "set_meal_consumed", body);
            if (!reply.ok) std::abort();
            benchmark::DoNotOptimize(reply);
        }
    }
}
void BM_CookMeal_RawSql(benchmark::State& state) {
    auto& f = fixture();
    const std::string now = clock::now_iso();
    // Only for statements that return no rows: the single step must reach SQLITE_DONE, so an error
    // or a returned row aborts. Queries go through step_raw or a loop of their own.
    auto run = [](const db::Connection& conn, const char* sql, const auto&... args) {
        auto stmt = db::prepare_bound(conn, sql, args...);
        if (!stmt || sqlite3_step(stmt->raw()) != SQLITE_DONE) std::abort();
    };
    for (auto _ : state) {
        f.app.db->with_conn([&](db::Connection& conn) {
            step_raw(conn, "SELECT consumed FROM meals WHERE id = ?1", kMealId);
            run(conn, "BEGIN");
            auto ingredients = db::prepare_bound(
                conn, "SELECT source_type, source_id, quantity FROM meal_ingredients WHERE meal_id = ?1", kMealId);
            if (!ingredients) std::abort();
            struct Row {
                bool pantry;
                std::int64_t id;
                double quantity;
            };
            std::vector<Row> rows;
            // The ingredients are read to the end before the first update, so no row is changed
            // while this query is still being stepped.
            while (sqlite3_step(ingredients->raw()) == SQLITE_ROW) {
                sqlite3_stmt* raw = ingredients->raw();
                // The text pointer is valid only until the next step, so it is reduced to a bool
                // at once.
                rows.push_back(
                    {std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0))) == "pantry",
                     sqlite3_column_int64(raw, 1), sqlite3_column_double(raw, 2)});
            }
            for (const auto& row : rows) {
                if (row.pantry) {
                    // MAX stops the stock at zero: pantry item 1 starts at 1.0, reaches 0 after
                    // four cooks of 0.25, and later cooks still write the row.
                    run(conn, "UPDATE pantry_items SET quantity = MAX(0, quantity - ?1), updated_at = ?2 WHERE id = ?3",
                        row.quantity, now, row.id);
                } else {
                    // ?1 serves twice: 0.25 comes off the weight, and because it is above 0 the
                    // CASE takes off one package.
                    run(conn,
                        "UPDATE freezer_items SET weight_lbs = MAX(0, weight_lbs - ?1), "
                        "package_count = MAX(0, package_count - CASE WHEN ?1 > 0 THEN 1 ELSE 0 END), "
                        "updated_at = ?2 WHERE id = ?3",
                        row.quantity, now, row.id);
                }
            }
            run(conn, "UPDATE meals SET consumed = 1, consumed_at = ?1, updated_at = ?1 WHERE id = ?2", now, kMealId);
            run(conn, "COMMIT");
            step_raw(conn, kMealSql, kMealId);

            step_raw(conn, "SELECT consumed FROM meals WHERE id = ?1", kMealId);
            run(conn, "BEGIN");
            // Planning again resets only the meal's own row, in a second transaction.
            run(conn, "UPDATE meals SET consumed = 0, consumed_at = NULL, updated_at = ?1 WHERE id = ?2", now, kMealId);
            run(conn, "COMMIT");
            step_raw(conn, kMealSql, kMealId);
        });
    }
}
BENCHMARK(BM_CookMeal_Dispatcher)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CookMeal_RawSql)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
