#pragma once
// Records and payloads of the garden: beds, crops, plantings, the week schedule, harvest events
// and their monthly roll-up, seed packets and garlic records. Field order is the order on the
// command interface and, for the stored records, the column order of their SELECTs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/columns.hpp"
#include "ipc/convert.hpp"
#include "ipc/record.hpp"

namespace fennmoor::models {

FENNMOOR_TABLE(Bed, BedUpsert,
    (std::int64_t, id, key),
    (std::string, name),
    (double, length_ft),
    (double, width_ft),
    (double, x),
    (double, y),
    (std::string, notes),
    (std::string, created_at, read),
    (std::string, updated_at, read));
constexpr db::Columns columns_of(const Bed*) { return {.table = "beds", .stamps = db::Stamps::Both}; }

// A new crop's created_at is the column's default; the table has no updated_at.
FENNMOOR_TABLE(Crop, CropUpsert,
    (std::int64_t, id, key),
    (std::string, name),
    (std::string, variety),
    (std::optional<std::int64_t>, days_to_maturity),
    (std::optional<std::string>, frost_tolerance),
    (std::optional<double>, spacing_inches),
    (std::string, color),
    (std::string, notes),
    (std::string, created_at, read));
constexpr db::Columns columns_of(const Crop*) { return {.table = "crops"}; }

FENNMOOR_TABLE(Planting, PlantingUpsert,
    (std::int64_t, id, key),
    (std::int64_t, crop_id),
    (std::optional<std::int64_t>, bed_id),
    (std::int64_t, year),
    (std::optional<std::string>, seed_start_date),
    (std::optional<std::string>, transplant_date),
    (std::optional<std::string>, planting_date),
    (std::optional<std::string>, expected_harvest_start),
    (std::optional<std::string>, expected_harvest_end),
    (std::optional<std::string>, actual_harvest_date),
    (std::optional<std::int64_t>, quantity_planted),
    (std::string, notes),
    (std::string, created_at, read),
    (std::string, updated_at, read),
    (std::string, crop_name, read),
    (std::string, crop_variety, read),
    (std::string, crop_color, read),
    (std::optional<std::string>, bed_name, read));
constexpr db::Columns columns_of(const Planting*) {
    return {.table = "plantings",
            .alias = "p",
            .joins = "JOIN crops c ON c.id = p.crop_id LEFT JOIN beds b ON b.id = p.bed_id",
            .joined = {{{"crop_name", "c.name"},
                        {"crop_variety", "c.variety"},
                        {"crop_color", "c.color"},
                        {"bed_name", "b.name"}}},
            .stamps = db::Stamps::Both};
}

// One dated job of the week schedule, derived from one stored date of one planting.
FENNMOOR_RECORD(ScheduleItem,
    (std::int64_t, planting_id),
    (std::string, crop_name),
    (std::string, crop_variety),
    (std::optional<std::string>, bed_name),
    (std::optional<std::int64_t>, quantity_planted),
    (std::string, kind),
    (std::string, date),
    (std::int64_t, year));

// created_at is the column's default; the table has no updated_at.
FENNMOOR_TABLE(HarvestEvent, HarvestEventUpsert,
    (std::int64_t, id, key),
    (std::int64_t, planting_id),
    (std::string, date),
    (double, quantity),
    (std::string, unit),
    (std::string, disposition),
    (std::string, notes),
    (std::string, created_at, read));
constexpr db::Columns columns_of(const HarvestEvent*) { return {.table = "harvest_events"}; }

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

// The crop's name and variety are joined; the last three fields are derived on every read.
FENNMOOR_TABLE(SeedPacket, SeedPacketUpsert,
    (std::int64_t, id, key),
    (std::int64_t, crop_id),
    (std::string, crop_name, read),
    (std::string, crop_variety, read),
    (std::string, source),
    (std::optional<std::string>, purchase_date),
    (double, quantity_remaining),
    (std::string, quantity_unit),
    (std::string, viability_notes),
    (std::string, created_at, read),
    (std::string, updated_at, read),
    (std::optional<double>, age_years, derived),
    (bool, is_low, derived),
    (bool, is_stale, derived));
constexpr db::Columns columns_of(const SeedPacket*) {
    return {.table = "seed_inventory",
            .alias = "s",
            .joins = "JOIN crops c ON c.id = s.crop_id",
            .joined = {{{"crop_name", "c.name"}, {"crop_variety", "c.variety"}}},
            .stamps = db::Stamps::Both};
}

// size_grade_distribution holds any JSON value: the page sends an object of grade to count, but
// the core keeps whatever it is given, as text (kGradeText).
FENNMOOR_TABLE(GarlicRecord, GarlicRecordUpsert,
    (std::int64_t, id, key),
    (std::int64_t, year),
    (std::string, variety),
    (std::int64_t, cloves_planted),
    (std::optional<std::string>, planting_date),
    (std::optional<std::int64_t>, bed_id),
    (std::optional<std::string>, bed_name, read),
    (std::optional<std::string>, harvest_date),
    (double, harvest_weight_lbs),
    (double, cured_weight_lbs),
    (std::int64_t, replant_cloves),
    (ipc::SortedJson, size_grade_distribution),
    (std::string, notes),
    (std::string, created_at, read),
    (std::string, updated_at, read));
constexpr db::Columns columns_of(const GarlicRecord*) {
    return {.table = "garlic_records",
            .alias = "g",
            .joins = "LEFT JOIN beds b ON b.id = g.bed_id",
            .joined = {{{"bed_name", "b.name AS bed_name"}}},
            .stamps = db::Stamps::Both};
}

// The stored text of a size-grade value is its SortedJson text. Text that another tool stored
// and that is not JSON reads as an empty map rather than failing the whole list; stored text that
// is JSON reads in the sorted form.
ipc::SortedJson grades_from_text(std::string_view stored);
std::string grades_to_text(const ipc::SortedJson& grades);
// The reply's JSON of grades_from_text(stored), written without building the value.
void append_grades_json(std::string& out, std::string_view stored);
inline constexpr db::TextCodec<ipc::SortedJson> kGradeText{&grades_from_text, &grades_to_text, &append_grades_json};

FENNMOOR_RECORD(GarlicVarietySummary,
    (std::string, variety),
    (double, total_harvest_lbs),
    (double, total_cured_lbs),
    (std::int64_t, years_grown),
    (std::optional<std::int64_t>, best_year),
    (double, best_year_lbs),
    (double, avg_lbs_per_year));

}  // namespace fennmoor::models
