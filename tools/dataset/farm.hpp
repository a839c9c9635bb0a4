#pragma once
// What every area of the generator works with: the commands, the years to fill, the photo pool,
// and the tally of what was written. Each area fills all the years of its own records.
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands.hpp"
#include "photos.hpp"
#include "random.hpp"

namespace fennmoor::dataset {

// The records of one year of the farm; a dataset of N years holds N times these.
namespace per_year {
inline constexpr int kJournalEntries = 365;
inline constexpr int kJournalPhotos = 80;
inline constexpr int kTaskPhotos = 20;
inline constexpr int kPlantings = 500;
inline constexpr int kHarvests = 5000;
inline constexpr int kTransactions = 2000;
inline constexpr int kMaintenanceTasks = 1000;  // the annual jobs' logged work included
}  // namespace per_year

struct Farm {
    Commands& commands;
    int first_year;
    int last_year;
    PhotoPool& photos;
    std::vector<std::pair<std::string, std::int64_t>> written;  // kind, records

    void count(std::string_view kind, std::int64_t records = 1);
};

using Area = Result<void> (*)(Farm&, Random&);

Result<void> fill_garden(Farm& farm, Random& random);
Result<void> fill_journal(Farm& farm, Random& random);
Result<void> fill_maintenance(Farm& farm, Random& random);
Result<void> fill_finance(Farm& farm, Random& random);
Result<void> fill_household(Farm& farm, Random& random);
Result<void> fill_planning(Farm& farm, Random& random);
Result<void> fill_profile(Farm& farm, Random& random);

// Calendar helpers shared by the areas.
std::chrono::sys_days first_day(int year);
std::chrono::sys_days last_day(int year);
std::string iso(std::chrono::sys_days day);

// Uploads the pool's next photo for a record; `kind` is the tally's name.
Result<void> upload_photo(Farm& farm, std::string_view entity_type, std::int64_t entity_id, std::string_view kind);

template <class T, std::size_t N>
std::span<const T> all(const T (&items)[N]) {
    return std::span<const T>(items, N);
}

}  // namespace fennmoor::dataset
