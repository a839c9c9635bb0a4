#pragma once
// A farm's records over many years, written through the command table into a fresh data
// directory: the same seed and the same fixed clock make the same records on every run.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "error.hpp"

namespace fennmoor::dataset {

// The records end on the last day of this year; "today" for a page over them is that day.
inline constexpr int kLastYear = 2025;
// Raised whenever the records written change, so that copies kept of an earlier run are made anew.
inline constexpr int kRecordsVersion = 1;

struct AreaReport {
    std::string area;
    std::vector<std::pair<std::string, std::int64_t>> written;  // kind, records
    std::int64_t calls = 0;
    std::chrono::duration<double> took{};
};

// Fills `data_home` (what XDG_DATA_HOME names: the database lands in
// data_home/com.brackmerefarm.fennmoor) with `years` years of records ending 31 December
// kLastYear, reporting each area as it is done. A data home that already holds a database is
// refused: the records are only what they are on a fresh one.
Result<std::vector<AreaReport>> generate(const std::filesystem::path& data_home, int years,
                                         const std::function<void(const AreaReport&)>& on_area = {});

}  // namespace fennmoor::dataset
