// The command interface's own cost per call (selection, argument reading, result writing)
// against calling the same command function directly; and setup on an empty directory.
#include <benchmark/benchmark.h>

#include "app.hpp"
#include "bench_app.hpp"
#include "commands/system.hpp"
#include "ipc/dispatch.hpp"
#include "log/logging.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace fennmoor;

// The record mixes optional and plain fields of number and text types, so one call makes the
// interface read and write several kinds of value.
FENNMOOR_RECORD(BenchPayload,
    (std::optional<std::int64_t>, id),
    (std::string, name),
    (double, width),
    (double, height),
    (std::optional<std::string>, notes));

// The database goes unused, leaving almost nothing to time but the interface. The explicit move is
// needed because a plain return would copy a member of a parameter.
Result<BenchPayload> echo(db::Db&, ipc::PayloadArgs<BenchPayload> args) { return std::move(args.payload); }

struct Fixture : bench::BenchApp {
    Fixture() { table.add("bench_echo", &echo); }
};

// Built on the first call and then shared. The benchmarks call it before their loops, which keeps
// its setup out of their times.
Fixture& fixture() {
    static Fixture f;
    return f;
}

constexpr std::string_view kPayload =
    R"({"payload":{"id":12,"name":"North bed","width":1.2,"height":8.5,"notes":"mulched in October"}})";

void BM_EchoThroughDispatcher(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(ipc::answer(f.table, f.app, "bench_echo", kPayload));
}
BENCHMARK(BM_EchoThroughDispatcher);

void BM_EchoDirect(benchmark::State& state) {
    auto& f = fixture();
    // Holds the same values as kPayload, so both echo benchmarks carry equal data.
    const BenchPayload payload{12, "North bed", 1.2, 8.5, "mulched in October"};
    // echo takes its arguments by value and moves out of them, so a fresh copy of the payload is
    // made, and timed, on each pass.
    for (auto _ : state) benchmark::DoNotOptimize(echo(*f.app.db, {.payload = payload}));
}
BENCHMARK(BM_EchoDirect);

void BM_AppInfoThroughDispatcher(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(ipc::answer(f.table, f.app, "get_app_info", "{}"));
}
BENCHMARK(BM_AppInfoThroughDispatcher);

void BM_AppInfoDirect(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(commands::system::get_app_info(f.app, *f.app.db));
}
BENCHMARK(BM_AppInfoDirect);

void BM_UnknownName(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(f.table.dispatch(f.app, "list_bed", "{}"));
}
BENCHMARK(BM_UnknownName);

void BM_SetupOnEmptyDirectory(benchmark::State& state) {
    for (auto _ : state) {
        // Declared before app, so app is destroyed first and the directory after it. Both
        // destructors run inside the timed loop.
        testing::TempDir tmp;
        App app;
        const auto folder = tmp.path();
        app.app_data_folder = [folder] { return std::optional(folder); };
        if (!setup(app)) std::abort();
        // Setup runs again in the same process on the next pass, so the logging state is reset
        // here first.
        logging::reset_for_tests();
    }
}
BENCHMARK(BM_SetupOnEmptyDirectory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
