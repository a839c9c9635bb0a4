// Money at ten years' scale and more: a bulk insert of 20,000 transactions (a long bank
// statement) and the year-to-date overview over 20,000 transactions of one year. Each through
// the command interface (argument reading, the checks and JSON writing included), as the same
// SQL stepped directly with the SQLite API, and, for the insert, as the sqlite3 shell's .import
// of the same rows from a CSV file (process start included). All times are wall-clock times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_app.hpp"
#include "clock.hpp"
#include "dates.hpp"
#include "db/query.hpp"
#include "ipc/json.hpp"

namespace {

using namespace fennmoor;
using namespace std::chrono;

constexpr int kTransactions = 20000;
// Picked by i % 9 below, so the number of entries must stay in step with that divisor, as kMethods
// must with i % 6.
constexpr const char* kCategories[] = {"supplies", "equipment", "maintenance", "food",  "utilities",
                                       "taxes",    "insurance", "other",       "income"};
constexpr const char* kMethods[] = {"cash", "credit", "debit", "check", "transfer", "import"};
// The same instant as the fixed clock set in Fixture, written as text for the rows that bypass the
// command interface.
constexpr const char* kNow = "2025-06-15T12:00:00.000Z";

struct Tx {
    std::string date;
    double amount;
    std::string category, description, payment_method, direction, notes;
};

// Built once and never changed afterwards. insert_raw hands SQLite pointers into these strings, so
// they have to stay in place for the whole run.
const std::vector<Tx>& transactions() {
    static const std::vector<Tx> rows = [] {
        std::vector<Tx> out;
        out.reserve(kTransactions);
        for (int i = 0; i < kTransactions; ++i) {
            // 37 and 365 share no factor, so any 365 rows in a row hit each day of 2025 exactly
            // once, in scattered order. Row 10 gives 370 % 365 = 5, which is 2025-01-06.
            const auto day = year_month_day(sys_days(2025y / January / 1) + days((i * 37) % 365));
            // Amounts run from 0 to 2499.99 in whole cents: row 32 gives 253408 % 250000 = 3408,
            // so 34.08. The largest product, 19999 * 7919, still fits an int. One row in ten is
            // "in", whatever its category, so "income" rows may be "out".
            out.push_back({dates::format_iso_date(day), 0.01 * ((i * 7919) % 250000), kCategories[i % 9],
                           "POS PURCHASE " + std::to_string(i) + " FARM SUPPLY CO", kMethods[i % 6],
                           i % 10 == 0 ? "in" : "out", i % 4 == 0 ? "statement line" : ""});
        }
        return out;
    }();
    return rows;
}

// The request text is built once and kept, so making it is not part of the insert's time; reading
// it is.
const std::string& bulk_body() {
    static const std::string body = [] {
        ipc::Json items = ipc::Json::array();
        for (const auto& t : transactions()) {
            // The id is sent as null, in line with the raw insert, which leaves that column out.
            items.push_back({{"id", nullptr},
                             {"date", t.date},
                             {"amount", t.amount},
                             {"category", t.category},
                             {"description", t.description},
                             {"payment_method", t.payment_method},
                             {"direction", t.direction},
                             {"notes", t.notes}});
        }
        return ipc::dump_json(ipc::Json{{"items", items}});
    }();
    return body;
}

struct Fixture : bench::BenchApp {
    // Noon on 15 June 2025 makes June the current month, whatever day the benchmark runs. Both
    // farms set the same instant, so the order in which they are built does not matter.
    Fixture() { clock::set_fixed_now(sys_days(2025y / June / 15) + 12h); }

    // Empties the table between passes. Callers pause the timer around it, so the delete is not
    // counted as insert time.
    void clear() {
        auto cleared = app.db->with_conn(
            [](db::Connection& conn) { return db::execute(conn, "DELETE FROM financial_transactions"); });
        if (!cleared) std::abort();
    }
    std::filesystem::path db_file() const { return tmp.path() / kIdentifier / "fennmoor.db"; }
};

// Shared by the three insert benchmarks, each of which must leave the table empty for the next
// pass or benchmark.
Fixture& empty_farm() {
    static Fixture farm;
    return farm;
}

// Nine columns take eight parameters: ?8 is used twice, so one bind fills both created_at and
// updated_at.
constexpr const char* kInsertSql =
    "INSERT INTO financial_transactions (date, amount, category, description, payment_method, direction, notes, "
    "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8)";

// Inserts the shared rows in one explicit transaction with a single prepared statement, so the SQL
// is parsed once and there is one commit for all 20,000 rows. It serves both as the baseline for
// the insert and as the way full_farm is filled.
void insert_raw(const db::Connection& conn) {
    if (sqlite3_exec(conn.raw(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(conn.raw(), kInsertSql, -1, &stmt, nullptr) != SQLITE_OK) std::abort();
    for (const auto& t : transactions()) {
        // SQLITE_STATIC tells SQLite not to copy the text. That holds because transactions()
        // outlives the statement and is never modified.
        sqlite3_bind_text(stmt, 1, t.date.data(), static_cast<int>(t.date.size()), SQLITE_STATIC);
        sqlite3_bind_double(stmt, 2, t.amount);
        sqlite3_bind_text(stmt, 3, t.category.data(), static_cast<int>(t.category.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 4, t.description.data(), static_cast<int>(t.description.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 5, t.payment_method.data(), static_cast<int>(t.payment_method.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 6, t.direction.data(), static_cast<int>(t.direction.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 7, t.notes.data(), static_cast<int>(t.notes.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 8, kNow, -1, SQLITE_STATIC);
        // An INSERT without RETURNING yields no rows, so success is SQLITE_DONE, not SQLITE_OK.
        if (sqlite3_step(stmt) != SQLITE_DONE) std::abort();
        // The statement must be reset before it can take new bindings and run for the next row.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    if (sqlite3_exec(conn.raw(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

void BM_BulkInsert_Dispatcher(benchmark::State& state) {
    auto& f = empty_farm();
    const auto& body = bulk_body();
    for (auto _ : state) {
        auto reply = ipc::answer(f.table, f.app, "bulk_insert_financial_transactions", body);
        // The command answers with the number of rows inserted as bare JSON, here 20000, so a
        // partial insert also ends the run.
        if (!reply.ok || reply.json != std::to_string(kTransactions)) std::abort();
        // Without the pause, deleting the 20,000 rows would count towards the insert.
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTransactions);
}
void BM_BulkInsert_RawSql(benchmark::State& state) {
    auto& f = empty_farm();
    for (auto _ : state) {
        f.app.db->with_conn([](db::Connection& conn) { insert_raw(conn); });
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTransactions);
}

// The shell's CSV import writes every column itself, so the file carries the ids and stamps.
const std::filesystem::path& csv_file() {
    static const std::filesystem::path path = [] {
        // The stream is local to this lambda, so the file is flushed and closed before the shell
        // is ever given its path.
        auto file = empty_farm().tmp.path() / "statement.csv";
        std::ofstream out(file);
        int id = 0;
        for (const auto& t : transactions()) {
            char amount[32];
            // 17 significant digits are enough to bring a double back exactly, so the shell
            // imports the same amounts the other two inserts store.
            std::snprintf(amount, sizeof amount, "%.17g", t.amount);
            // There is no header line, because an import into an existing table treats the first
            // line as data. Ids start at 1, which fits only an empty table. Only the description
            // contains spaces from generated text and is quoted; no field holds a comma or quote,
            // so no escaping is needed.
            out << ++id << ',' << t.date << ',' << amount << ',' << t.category << ",\"" << t.description << "\","
                << t.payment_method << ',' << t.direction << ',' << t.notes << ',' << kNow << ',' << kNow << '\n';
        }
        return file;
    }();
    return path;
}

void BM_BulkInsert_SqliteShellImport(benchmark::State& state) {
    auto& f = empty_farm();
    // The app keeps the same database open, so the shell waits up to 5 seconds for a lock rather
    // than failing at once. -bail stops at the first error. Calling csv_file() here writes the
    // file before timing begins.
    const std::string command = "sqlite3 -bail -cmd '.timeout 5000' '" + f.db_file().string() + "' '.import --csv " +
                                csv_file().string() + " financial_transactions'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            // Other benchmarks abort on failure; this one only marks itself as failed, so the rest
            // still run on a machine without the shell. SkipWithError does not leave the loop,
            // hence the break.
            state.SkipWithError("the sqlite3 shell is missing or its import failed");
            break;
        }
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTransactions);
}
// Wall-clock time is used for all three because the work of the sqlite3 child process would not
// show in this process's own CPU time.
BENCHMARK(BM_BulkInsert_Dispatcher)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BulkInsert_RawSql)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BulkInsert_SqliteShellImport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Kept apart from empty_farm, whose clear() calls would remove the rows the overview reads. It is
// filled once, on first use.
Fixture& full_farm() {
    static Fixture* farm = [] {
        auto* f = new Fixture;
        f->app.db->with_conn([](db::Connection& conn) { insert_raw(conn); });
        return f;
    }();
    return *farm;
}

void BM_YtdOverview_Dispatcher(benchmark::State& state) {
    auto& f = full_farm();
    for (auto _ : state) {
        auto reply = ipc::answer(f.table, f.app, "get_ytd_overview", R"({"year":2025})");
        if (!reply.ok) std::abort();
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations() * kTransactions);
}
void BM_YtdOverview_RawSql(benchmark::State& state) {
    auto& f = full_farm();
    for (auto _ : state) {
        // Three queries make up the baseline: the year's totals in and out, spending by month and
        // category, and the five largest expenses of June, the month of the fixed clock.
        f.app.db->with_conn([](db::Connection& conn) {
            bench::step_raw(conn,
                            "SELECT COALESCE(SUM(CASE WHEN direction='in' THEN amount ELSE 0 END), 0), "
                            "COALESCE(SUM(CASE WHEN direction='out' THEN amount ELSE 0 END), 0) "
                            "FROM financial_transactions WHERE date >= ?1 AND date <= ?2",
                            "2025-01-01", "2025-12-31");
            // The numbers in GROUP BY are column positions: year, month, category. No groups at
            // all would mean the farm was not filled, so that ends the run.
            if (bench::step_raw(conn,
                                "SELECT CAST(strftime('%Y', date) AS INTEGER), CAST(strftime('%m', date) AS INTEGER), "
                                "category, SUM(amount) FROM financial_transactions "
                                "WHERE date >= ?1 AND date <= ?2 AND direction = 'out' GROUP BY 1, 2, 3",
                                "2025-01-01", "2025-12-31") == 0) {
                std::abort();
            }
            bench::step_raw(conn,
                            "SELECT id, date, category, description, amount FROM financial_transactions "
                            "WHERE date >= ?1 AND date <= ?2 AND direction = 'out' ORDER BY amount DESC LIMIT 5",
                            "2025-06-01", "2025-06-30");
        });
    }
    // Items are the transactions stored, not the few rows the queries return.
    state.SetItemsProcessed(state.iterations() * kTransactions);
}
BENCHMARK(BM_YtdOverview_Dispatcher)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_YtdOverview_RawSql)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
