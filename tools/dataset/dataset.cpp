/*
 * Builds a whole farm database by running a fixed list of area fillers one after another against a
 * freshly started core. The clock is fixed before the core starts, then the command table, the
 * shared caller and the photo pool are made, and each area gets its own farm view and random
 * sequence. Fillers write through the shared caller and add to the farm's tally, which moves into
 * that area's report. The first failure ends the run with an error and leaves what was already
 * written in place.
 */
#include "dataset.hpp"

#include <optional>

#include "app.hpp"
#include "clock.hpp"
#include "dates.hpp"
#include "farm.hpp"

namespace fennmoor::dataset {
namespace {

constexpr std::uint64_t kSeed = 0x46656e6e6d6f6f72ull;  // "Fennmoor"
constexpr int kPhotoFiles = 24;

struct NamedArea {
    const char* name;
    Area fill;
};

// Each area draws from a sequence of its own, so a change in one leaves the others' records be.
constexpr NamedArea kAreas[] = {
    {"profile", fill_profile},         {"garden", fill_garden},   {"journal", fill_journal},
    {"maintenance", fill_maintenance}, {"finance", fill_finance}, {"household", fill_household},
    {"planning", fill_planning},
};

// The clock goes back to the system's when the work is done, whichever way it ends.
struct ClockRestore {
    ~ClockRestore() { clock::set_fixed_now(std::nullopt); }
};

}  // namespace

// Kinds keep the order in which they were first counted, and a repeated kind adds to its existing
// total.
void Farm::count(std::string_view kind, std::int64_t records) {
    for (auto& [name, total] : written) {
        if (name == kind) {
            total += records;
            return;
        }
    }
    written.emplace_back(kind, records);
}

std::chrono::sys_days first_day(int year) { return std::chrono::year(year) / std::chrono::January / 1; }
std::chrono::sys_days last_day(int year) { return std::chrono::year(year) / std::chrono::December / 31; }
std::string iso(std::chrono::sys_days day) { return dates::format_iso_date(std::chrono::year_month_day(day)); }

// The tally grows under `kind`, which may differ from the entity type, and a failed upload adds
// nothing.
Result<void> upload_photo(Farm& farm, std::string_view entity_type, std::int64_t entity_id, std::string_view kind) {
    const std::string body = R"({"entityType":)" + ipc::to_json_text(std::string(entity_type)) + R"(,"entityId":)" +
                             std::to_string(entity_id) + R"(,"sourcePath":)" +
                             ipc::to_json_text(farm.photos.next().string()) + "}";
    if (auto stored = farm.commands.run("upload_attachment", body); !stored) return stored;
    farm.count(kind);
    return {};
}

Result<std::vector<AreaReport>> generate(const std::filesystem::path& data_home, int years,
                                         const std::function<void(const AreaReport&)>& on_area) {
    // The upper bound keeps the first year at 1 or later: 2025 years would start in year 1.
    if (years < 1 || years > kLastYear)
        return std::unexpected(AppError::other("years must be 1 to " + std::to_string(kLastYear)));
    std::error_code ec;
    if (std::filesystem::exists(data_home / kIdentifier / "fennmoor.db", ec)) {
        return std::unexpected(AppError::other("a database is already there: " + (data_home / kIdentifier).string()));
    }
    // Declared before the app so that it is destroyed after it, leaving the clock fixed while the
    // app shuts down.
    const ClockRestore restore;
    // The start's own stamps (the schema's first row) fall on the farm's first day too.
    set_clock(first_day(kLastYear - years + 1), 0);
    App app;
    app.app_data_folder = [data_home] { return std::optional(data_home); };
    if (auto started = setup(app); !started) return std::unexpected(AppError::other(started.error()));
    const auto table = build_command_table();
    Commands commands(app, table);
    auto photos = PhotoPool::make(kPhotoFiles);
    if (!photos) return std::unexpected(std::move(photos.error()));

    std::vector<AreaReport> reports;
    std::uint64_t area_seed = kSeed;
    for (const auto& area : kAreas) {
        Farm farm{commands, kLastYear - years + 1, kLastYear, *photos, {}};
        // The seed follows from the position in kAreas: the first area gets kSeed, the second
        // kSeed + 1. Inserting an area before others therefore changes their records, while adding
        // one at the end does not.
        Random random(area_seed++);
        const auto calls_before = commands.calls();
        const auto started = std::chrono::steady_clock::now();
        if (auto filled = area.fill(farm, random); !filled) {
            return std::unexpected(AppError::other(std::string(area.name) + ": " + filled.error().message()));
        }
        reports.push_back({area.name, std::move(farm.written), commands.calls() - calls_before,
                           std::chrono::steady_clock::now() - started});
        if (on_area) on_area(reports.back());
    }
    return reports;
}

}  // namespace fennmoor::dataset
