// fennmoor-dataset --years N --out DIR: fills a fresh data home DIR (what XDG_DATA_HOME names)
// with N years of a farm's records, written through the command table, ending 31 December of the
// last year; prints what each area wrote and how long it took. Start the app or the test server
// on it with XDG_DATA_HOME=DIR.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "dataset.hpp"

namespace {

struct Options {
    int years = 10;
    std::filesystem::path out;
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view key = argv[i];
        const std::string_view value = argv[i + 1];
        if (key == "--years") {
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), options.years);
            if (ec != std::errc{} || end != value.data() + value.size()) return std::nullopt;
        } else if (key == "--out") {
            options.out = std::filesystem::absolute(value);
        } else {
            return std::nullopt;
        }
    }
    if (argc % 2 == 0 || options.out.empty()) return std::nullopt;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: fennmoor-dataset [--years N] --out DIR\n");
        return 2;
    }
    std::chrono::duration<double> total{};
    std::int64_t calls = 0;
    auto reports = fennmoor::dataset::generate(options->out, options->years, [&](const auto& report) {
        std::printf("%-12s %8.1f s %9lld calls ", report.area.c_str(), report.took.count(),
                    static_cast<long long>(report.calls));
        for (const auto& [kind, count] : report.written)
            std::printf(" %s %lld", kind.c_str(), static_cast<long long>(count));
        std::printf("\n");
        std::fflush(stdout);
        total += report.took;
        calls += report.calls;
    });
    if (!reports) {
        std::fprintf(stderr, "fennmoor-dataset: %s\n", reports.error().message().c_str());
        return 1;
    }
    std::printf("%d years in %.1f s, %lld calls, in %s\n", options->years, total.count(), static_cast<long long>(calls),
                options->out.c_str());
    return 0;
}
