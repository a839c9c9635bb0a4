#pragma once
// The record of one CSV export.
#include <cstdint>
#include <string>

#include "ipc/record.hpp"

namespace fennmoor::models {

// rows counts the data rows written, the header not counted.
FENNMOOR_RECORD(CsvExportResult,
    (std::string, dataset),
    (std::string, path),
    (std::int64_t, rows));

}  // namespace fennmoor::models
