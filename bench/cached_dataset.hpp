#pragma once
// A farm of the dataset generator kept under the build folder and opened as the app opens a data
// folder: written on first use (half a minute for ten years, minutes for a hundred), then reused
// by every later run. The folder's name holds the generator's records version, so that records
// written by an older generator are never measured.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app.hpp"
#include "dataset.hpp"

namespace fennmoor::bench {

struct CachedDataset {
    int years;
    std::filesystem::path home;
    App app;
    ipc::CommandTable table = build_command_table();

    CachedDataset(const std::filesystem::path& cache, int years)
        : years(years),
          home(cache / ("v" + std::to_string(dataset::kRecordsVersion) + "-" + std::to_string(years) + "y")) {
        std::error_code ec;
        if (!std::filesystem::exists(home, ec)) write();
        const auto folder = home;
        app.app_data_folder = [folder] { return std::optional(folder); };
        if (auto started = setup(app); !started) fail(started.error());
    }

    std::filesystem::path data_dir() const { return home / kIdentifier; }

private:
    // Written beside its place and renamed into it when whole, so that an interrupted run leaves
    // nothing that a later one would take for the dataset.
    void write() {
        std::fprintf(stderr, "writing the %d-year dataset into %s (once)\n", years, home.c_str());
        const auto partial = home.string() + ".partial";
        std::error_code ec;
        std::filesystem::remove_all(partial, ec);
        auto written = dataset::generate(partial, years, [](const dataset::AreaReport& report) {
            std::fprintf(stderr, "  %-12s %6.1f s\n", report.area.c_str(), report.took.count());
        });
        if (!written) fail(written.error().message());
        std::filesystem::rename(partial, home, ec);
        if (ec) fail(ec.message());
    }
    [[noreturn]] void fail(const std::string& why) const {
        std::fprintf(stderr, "the %d-year dataset: %s\n", years, why.c_str());
        std::abort();
    }
};

}  // namespace fennmoor::bench
