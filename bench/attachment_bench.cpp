// Uploading a 6000 × 4000 JPEG photo through the command interface (decode, full-size JPEG
// re-encode, thumbnail, row), as it is and tagged to be turned upright, against the
// `vipsthumbnail` command making the same 200 × 133 thumbnail from the same file, with the peak
// memory of each (run one case per process to read its own peak).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vips/vips.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench_app.hpp"

extern char** environ;

namespace {

using namespace fennmoor;

// A gradient with noise, so the JPEG holds detail like a photo; written by libvips as a
// stream, so making it costs little memory of this process.
std::filesystem::path make_photo(const std::filesystem::path& folder, int orientation) {
    static const bool started = VIPS_INIT("fennmoor-bench") == 0;
    if (!started) std::abort();
    const auto path = folder / ("photo-" + std::to_string(orientation) + ".jpg");
    VipsImage* channels[3] = {};
    VipsImage *xy = nullptr, *noise = nullptr, *x = nullptr, *y = nullptr, *sum = nullptr, *rgb = nullptr,
              *scaled = nullptr, *bytes = nullptr;
    if (vips_xyz(&xy, 6000, 4000, nullptr) || vips_extract_band(xy, &x, 0, nullptr) ||
        vips_extract_band(xy, &y, 1, nullptr) || vips_add(x, y, &sum, nullptr) ||
        (channels[0] = x, channels[1] = y, channels[2] = sum, vips_bandjoin(channels, &rgb, 3, nullptr)) || vips_linear1(rgb, &scaled, 0.025, 0, nullptr) ||
        vips_gaussnoise(&noise, 6000, 4000, "sigma", 12.0, "mean", 0.0, nullptr)) {
        std::abort();
    }
    VipsImage* noisy = nullptr;
    if (vips_add(scaled, noise, &noisy, nullptr) || vips_cast_uchar(noisy, &bytes, nullptr)) std::abort();
    vips_image_set_int(bytes, VIPS_META_ORIENTATION, orientation);
    if (vips_jpegsave(bytes, path.c_str(), "Q", 90, nullptr)) std::abort();
    for (VipsImage* image : {xy, noise, x, y, sum, rgb, scaled, noisy, bytes}) g_object_unref(image);
    return path;
}

struct Fixture : bench::BenchApp {
    std::filesystem::path photo = make_photo(tmp.path(), 1);
    // The same photo as a phone held upright stores it: the grid on its side, tagged "rotate 90°".
    std::filesystem::path turned_photo = make_photo(tmp.path(), 6);
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

double peak_mib(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// range(0): 0 = the photo as it is, 1 = the photo that is turned upright on upload.
void BM_UploadAttachment(benchmark::State& state) {
    auto& f = fixture();
    const auto& photo = state.range(0) ? f.turned_photo : f.photo;
    const double before = peak_mib(RUSAGE_SELF);
    const std::string body =
        R"({"entityType":"journal_entry","entityId":1,"sourcePath":")" + photo.string() + R"("})";
    for (auto _ : state) {
        auto reply = ipc::answer(f.table, f.app, "upload_attachment", body);
        if (!reply.ok) std::abort();
        state.PauseTiming();
        const auto id = ipc::parse_json(reply.json)->at("id").dump();
        if (!ipc::answer(f.table, f.app, "delete_attachment", R"({"id":)" + id + "}").ok) std::abort();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peak_mib(RUSAGE_SELF);
    state.counters["peak_growth_MiB"] = peak_mib(RUSAGE_SELF) - before;
    state.counters["source_MiB"] = static_cast<double>(std::filesystem::file_size(photo)) / (1 << 20);
}
BENCHMARK(BM_UploadAttachment)->ArgName("turned")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(8);

std::vector<char*> argv_of(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

// Runs the command and gives its exit status and peak memory in KiB.
std::pair<int, long> run_command(std::vector<std::string> args) {
    auto argv = argv_of(args);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) std::abort();
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

// A spawned child's peak memory counts the pages of the process it was spawned from, so the
// command's own peak is taken by a small helper (this program, started afresh) that spawns it.
double command_peak_mib(const std::string& self, const std::vector<std::string>& command) {
    const auto report = std::filesystem::temp_directory_path() / ("fennmoor-peak-" + std::to_string(getpid()));
    std::vector<std::string> args = {self, "--peak-of", report.string()};
    args.insert(args.end(), command.begin(), command.end());
    if (run_command(args).first != 0) std::abort();
    std::ifstream in(report);
    long kib = 0;
    in >> kib;
    std::filesystem::remove(report);
    return static_cast<double>(kib) / 1024.0;
}

std::string g_self;

void BM_VipsthumbnailCommand(benchmark::State& state) {
    auto& f = fixture();
    const std::vector<std::string> command = {
        "vipsthumbnail", f.photo.string(), "--size", "200x200", "-o",
        (f.tmp.path() / "vipsthumb.jpg").string() + "[Q=75,strip]"};
    for (auto _ : state) {
        if (run_command(command).first != 0) std::abort();
    }
    state.counters["peak_MiB"] = command_peak_mib(g_self, command);
}
BENCHMARK(BM_VipsthumbnailCommand)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::string(argv[1]) == "--peak-of") {
        const auto [status, kib] = run_command(std::vector<std::string>(argv + 3, argv + argc));
        std::ofstream(argv[2]) << kib << "\n";
        return status;
    }
    g_self = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
