// The backup of a 100 MB database through the command interface, next to cp of the same file.
//
// Every timed copy starts as a real one does: with no copy of the same name to replace (a backup
// names its files by the minute, and replacing one costs the system the old file's pages) and with
// the disk done with what earlier iterations wrote (cp leaves its write-back running, and would
// otherwise be timed against the write-back of the iteration before). Both are done untimed, for
// every side alike.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench_app.hpp"

namespace {

using namespace fennmoor;

constexpr int kRows = 100000;  // about 1 KB each: a 100 MB file

struct BigFarm : bench::BenchApp {
    BigFarm() {
        auto filled = app.db->with_conn([](db::Connection& conn) -> Result<void> {
            auto tx = db::Transaction::begin(conn);
            if (!tx) return std::unexpected(tx.error());
            for (int t = 0; t < kRows; ++t) {
                std::string description(960, 'a' + t % 26);
                description += std::to_string(t);
                auto r = db::execute(conn,
                                     "INSERT INTO financial_transactions (date, amount, category, description) "
                                     "VALUES ('2024-01-01', ?1, 'supplies', ?2)",
                                     0.5 * t, description);
                if (!r) return r;
            }
            if (auto r = tx->commit(); !r) return r;
            return conn.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        });
        if (!filled) std::abort();
    }
    std::filesystem::path db_file() const { return tmp.path() / kIdentifier / "fennmoor.db"; }
};

BigFarm& farm() {
    static BigFarm f;
    return f;
}

void start_afresh(benchmark::State& state, const std::filesystem::path& copy) {
    state.PauseTiming();
    std::filesystem::remove_all(copy);
    ::sync();
    state.ResumeTiming();
}

void BM_Backup100MB_Dispatcher(benchmark::State& state) {
    auto& f = farm();
    const auto folder = f.tmp.path() / "backups";
    const std::string body = R"({"folder":")" + folder.string() + "\"}";
    for (auto _ : state) {
        start_afresh(state, folder);
        auto reply = ipc::answer(f.table, f.app, "run_backup", body);
        if (!reply.ok) std::abort();
    }
    state.counters["db_mb"] = static_cast<double>(std::filesystem::file_size(f.db_file())) / 1e6;
}
void BM_Backup100MB_Cp(benchmark::State& state) {
    auto& f = farm();
    const auto copy = f.tmp.path() / "cp-copy.db";
    const std::string command = "cp '" + f.db_file().string() + "' '" + copy.string() + "'";
    for (auto _ : state) {
        start_afresh(state, copy);
        if (std::system(command.c_str()) != 0) std::abort();
    }
}
void BM_Backup100MB_CpAndSync(benchmark::State& state) {
    auto& f = farm();
    const auto copy = f.tmp.path() / "cp-copy.db";
    const std::string command =
        "cp '" + f.db_file().string() + "' '" + copy.string() + "' && sync '" + copy.string() + "'";
    for (auto _ : state) {
        start_afresh(state, copy);
        if (std::system(command.c_str()) != 0) std::abort();
    }
}
BENCHMARK(BM_Backup100MB_Dispatcher)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_Backup100MB_Cp)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_Backup100MB_CpAndSync)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
