// The CSV export of 20,000 transactions through the command interface, next to the same query
// stepped raw and to the sqlite3 shell writing it with ".mode csv" (its process start included).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_app.hpp"

namespace {

using namespace fennmoor;

constexpr int kTransactions = 20000;
// Run by the raw benchmark and also pasted into a single-quoted shell argument below, so the text
// must not contain a single quote.
constexpr const char* kSql =
    "SELECT id, date, amount, category, description, payment_method, direction, notes "
    "FROM financial_transactions ORDER BY date";

struct Books : bench::BenchApp {
    Books() {
        auto filled = app.db->with_conn([](db::Connection& conn) -> Result<void> {
            // One transaction spans all the inserts. A failed insert returns before the commit,
            // and the constructor then aborts, so no benchmark runs on a partly filled table.
            auto tx = db::Transaction::begin(conn);
            if (!tx) return std::unexpected(tx.error());
            static const char* const categories[] = {"supplies", "equipment", "food", "utilities", "income"};
            for (int t = 0; t < kTransactions; ++t) {
                const int day = t % 3650;
                char date[11];
                // Twelve 31-day steps cover day 0 to 364, and the day of the month stays within 1
                // to 28, so the date is valid in every month. For t = 400: year 2016 + 1, month 35
                // / 31 + 1 = 2, day 8 + 1 = 9, giving 2017-02-09. The text is 10 characters, plus
                // the terminator.
                std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2016 + day / 365, day % 365 / 31 + 1, day % 28 + 1);
                // Every ninth description holds a comma and double quotes, which CSV output has to
                // quote and escape. Every fourth note starts with a minus sign. Direction "in"
                // falls on t % 5 == 4, the same rows that get the "income" category.
                auto r = db::execute(conn,
                                     "INSERT INTO financial_transactions (date, amount, category, description, "
                                     "payment_method, direction, notes) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                                     std::string(date), 0.01 * (t * 37 % 100000), categories[t % 5],
                                     t % 9 == 0 ? "feed, hay and \"straw\"" : "Feed store order " + std::to_string(t),
                                     t % 2 ? "card" : "cash", t % 5 == 4 ? "in" : "out", t % 4 ? "" : "-5 returned");
                if (!r) return r;
            }
            return tx->commit();
        });
        if (!filled) std::abort();
    }
    std::filesystem::path out() const { return tmp.path() / "exports"; }
};

Books& books() {
    static Books b;
    return b;
}

void BM_ExportTransactions_Dispatcher(benchmark::State& state) {
    auto& b = books();
    // The path is put into the JSON without escaping, so it must not contain quotes or
    // backslashes.
    const std::string body = R"({"dataset":"financial_transactions","targetDir":")" + b.out().string() + "\"}";
    for (auto _ : state) {
        auto reply = ipc::answer(b.table, b.app, "export_dataset_csv", body);
        if (!reply.ok) std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kTransactions);
}
void BM_ExportTransactions_RawSql(benchmark::State& state) {
    auto& b = books();
    for (auto _ : state) {
        const auto rows = b.app.db->with_conn([](db::Connection& conn) { return bench::step_raw(conn, kSql); });
        // A wrong row count ends the run, since the time would then be for a different amount of
        // work than the item rate claims.
        if (rows != kTransactions) std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kTransactions);
}
void BM_ExportTransactions_Sqlite3Shell(benchmark::State& state) {
    auto& b = books();
    const auto db = b.tmp.path() / kIdentifier / "fennmoor.db";
    // The shell opens the app's own database file, read-only. The redirection truncates shell.csv
    // on each run, so the output does not grow between passes.
    const std::string command = "sqlite3 -readonly -csv -header '" + db.string() + "' '" + kSql + "' > '" +
                                (b.tmp.path() / "shell.csv").string() + "'";
    for (auto _ : state) {
        // A missing sqlite3 program also gives a non-zero status, so the whole run stops here
        // without it.
        if (std::system(command.c_str()) != 0) std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kTransactions);
}
BENCHMARK(BM_ExportTransactions_Dispatcher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTransactions_RawSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTransactions_Sqlite3Shell)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
