// Uploading a 6000 × 4000 JPEG photo through the command interface (decode, full-size JPEG
// re-encode, thumbnail, row), as it is and tagged to be turned upright, side by side with what
// libvips's own commands take for the same work on the same file: `vips copy` (the full-size
// re-encode) followed by `vipsthumbnail` (the 200 × 133 thumbnail).
//
// Each iteration runs the upload and then the two commands, so the time ratio is taken pair by
// pair and holds while the shared machine's speed drifts; the counters give medians. Peak memory
// is read in fresh processes: how far one upload raises the peak of a process that has set the
// application up, against the whole peak of `vips copy` alone.
//
//   build/bench/attachment_bench
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_app.hpp"
#include "ipc/json.hpp"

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
        (channels[0] = x, channels[1] = y, channels[2] = sum, vips_bandjoin(channels, &rgb, 3, nullptr)) ||
        vips_linear1(rgb, &scaled, 0.025, 0, nullptr) ||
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

struct Photos {
    testing::TempDir tmp;
    std::filesystem::path photo = make_photo(tmp.path(), 1);
    // The same photo as a phone held upright stores it: the grid on its side, tagged "rotate 90°".
    std::filesystem::path turned_photo = make_photo(tmp.path(), 6);
};

Photos& photos() {
    static Photos p;
    return p;
}

std::string upload_body(const std::filesystem::path& photo) {
    return R"({"entityType":"journal_entry","entityId":1,"sourcePath":")" + photo.string() + R"("})";
}

// A line of this process's status in KiB: "VmHWM:" the peak resident size since its program
// started (unlike getrusage's, not from the size of the process that spawned it), "VmRSS:" now.
long status_kib(std::string_view key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(key)) return std::stol(line.substr(key.size()));
    }
    std::abort();
}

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

std::string g_self;

// A fresh process of this program runs `mode` with `args` and writes its figures, in KiB, to a
// report file: a spawned child's peak counts the pages of the process it was spawned from, so no
// peak is read in this one.
std::vector<double> fresh_process_mib(const std::string& mode, const std::vector<std::string>& args) {
    const auto report = std::filesystem::temp_directory_path() / ("fennmoor-peak-" + std::to_string(getpid()));
    std::vector<std::string> command = {g_self, mode, report.string()};
    command.insert(command.end(), args.begin(), args.end());
    if (run_command(command).first != 0) std::abort();
    std::ifstream in(report);
    std::vector<double> figures;
    for (long kib = 0; in >> kib;) figures.push_back(static_cast<double>(kib) / 1024.0);
    std::filesystem::remove(report);
    return figures;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// range(0): 0 = the photo as it is, 1 = the photo that is turned upright on upload.
void BM_UploadBesideVipsCopyAndThumbnail(benchmark::State& state) {
    const auto& photo = state.range(0) ? photos().turned_photo : photos().photo;
    bench::BenchApp f;
    const auto body = upload_body(photo);
    const std::vector<std::string> copy = {"vips", "copy", photo.string(),
                                           (f.tmp.path() / "vips-copy.jpg").string() + "[Q=75,strip]"};
    const std::vector<std::string> thumbnail = {
        "vipsthumbnail", photo.string(), "--size",
        "200x200",       "-o",           (f.tmp.path() / "vips-thumb.jpg").string() + "[Q=75,strip]"};
    std::vector<double> upload_ms, vips_ms, ratios;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto reply = ipc::answer(f.table, f.app, "upload_attachment", body);
        const double upload = seconds_since(start);
        if (!reply.ok) std::abort();
        state.SetIterationTime(upload);

        const auto id = ipc::parse_json(reply.json)->at("id").dump();
        if (!ipc::answer(f.table, f.app, "delete_attachment", R"({"id":)" + id + "}").ok) std::abort();
        const auto vips_start = std::chrono::steady_clock::now();
        if (run_command(copy).first != 0 || run_command(thumbnail).first != 0) std::abort();
        const double vips = seconds_since(vips_start);
        upload_ms.push_back(upload * 1e3);
        vips_ms.push_back(vips * 1e3);
        ratios.push_back(upload / vips);
    }
    state.counters["upload_ms"] = median(upload_ms);
    state.counters["vips_copy_thumb_ms"] = median(vips_ms);
    state.counters["time_ratio"] = median(ratios);

    const auto upload = fresh_process_mib("--upload-growth", {photo.string()});
    const double copy_peak = fresh_process_mib("--peak-of", copy).at(0);
    state.counters["upload_growth_MiB"] = upload.at(0);
    state.counters["kept_after_MiB"] = upload.at(1);
    state.counters["vips_copy_peak_MiB"] = copy_peak;
    state.counters["memory_ratio"] = upload.at(0) / copy_peak;
}
BENCHMARK(BM_UploadBesideVipsCopyAndThumbnail)
    ->ArgName("turned")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

// How far one upload of `photo` raises the peak of a process whose application is set up, and
// how much more it holds resident once the upload has answered.
int upload_growth(const std::string& report, const std::string& photo) {
    bench::BenchApp f;
    const long peak = status_kib("VmHWM:");
    const long resident = status_kib("VmRSS:");
    if (!ipc::answer(f.table, f.app, "upload_attachment", upload_body(photo)).ok) return 1;
    std::ofstream(report) << status_kib("VmHWM:") - peak << " " << status_kib("VmRSS:") - resident << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::string(argv[1]) == "--peak-of") {
        const auto [status, kib] = run_command(std::vector<std::string>(argv + 3, argv + argc));
        std::ofstream(argv[2]) << kib << "\n";
        return status;
    }
    if (argc == 4 && std::string(argv[1]) == "--upload-growth") return upload_growth(argv[2], argv[3]);
    g_self = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
