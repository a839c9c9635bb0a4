#pragma once
// Records of the household area.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ipc/record.hpp"

namespace fennmoor::models {

FENNMOOR_RECORD(MonthlyHarvestCell,
    (std::string, crop_name),
    (std::string, crop_variety),
    (std::int64_t, month),
    (double, quantity),
    (std::string, unit));

// Each total travels as a two-element array: [disposition, sum] and [month, sum].
using DispositionTotal = std::pair<std::string, double>;
using MonthTotal = std::pair<std::int64_t, double>;

FENNMOOR_RECORD(HarvestRollup,
    (std::int64_t, year),
    (std::vector<MonthlyHarvestCell>, cells),
    (std::vector<DispositionTotal>, totals_by_disposition),
    (std::vector<MonthTotal>, totals_by_month));

}  // namespace fennmoor::models
