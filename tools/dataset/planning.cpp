// Planning: the year's goals with their progress, and each season's to-do list, seeded from the
// templates and last year's unfinished tasks, with a task or two of the farm's own; most get done.
#include "models/planning.hpp"
#include "farm.hpp"

namespace fennmoor::dataset {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// Must not exceed the ten entries of kGoals, or the walk in add_goals wraps round and gives a year
// the same goal twice.
constexpr int kGoalsPerYear = 8;

constexpr const char* kGoals[][2] = {
    {"Grow 500 lbs of tomatoes", "garden"},     {"Put up 100 quarts of preserves", "household"},
    {"Replace the pasture fence", "property"},  {"Pay down the tractor loan", "financial"},
    {"Learn to graft apple trees", "personal"}, {"Double the garlic planting", "garden"},
    {"Clean out the barn loft", "property"},    {"Save seed from ten varieties", "garden"},
    {"Build a root cellar shelf", "household"}, {"Keep the journal every day", "personal"},
};
constexpr const char* kSeasons[] = {"spring", "summer", "fall", "winter"};
// Days counted from first_day(year), under the same index as kSeasons. Winter is 0, so its list
// opens its own year, although fill_planning handles it last and the clock steps back from fall to
// reach it.
constexpr int kSeasonStartDay[] = {60, 152, 244, 0};
constexpr const char* kOwnTasks[] = {"Fix the wheelbarrow tire", "Order fence staples",        "Move the compost bins",
                                     "Label the seed jars",      "Clean the cold frame glass", "Sort the canning jars"};

Result<void> add_goals(Farm& farm, Random& random, int year) {
    for (int n = 0; n < kGoalsPerYear; ++n) {
        // The starting entry moves on by three a year, so neighbouring years share some goals but
        // not all. For 2025, 6075 % 10 starts at entry 5, and the eight goals are 5 to 9, then 0
        // to 2.
        const auto& goal = kGoals[(year * 3 + n) % std::size(kGoals)];
        // Drawn even for a goal that ends up without a target date, so that each goal takes the
        // same four draws and later ones do not shift.
        const sys_days target = first_day(year) + days(random.between(90, 364));
        const models::AnnualGoalUpsert upsert{
            .id = std::nullopt,
            .year = year,
            .description = goal[0],
            .category = goal[1],
            .target_date = random.chance(0.8) ? std::optional(iso(target)) : std::nullopt,
            .progress_percent = year < farm.last_year ? random.between(40, 100) : random.between(0, 70),
            .notes = ""};
        set_clock(first_day(year) + days(random.between(0, 14)), 20 * 60);
        if (auto stored = farm.commands.run("upsert_annual_goal", payload_body(upsert)); !stored) return stored;
        farm.count("annual_goals");
    }
    return {};
}

Result<void> add_season(Farm& farm, Random& random, int year, int season) {
    const char* name = kSeasons[season];
    const sys_days start = first_day(year) + days(kSeasonStartDay[season]);
    set_clock(start, 8 * 60);
    const std::string seed_body = std::string(R"({"year":)") + std::to_string(year) + R"(,"season":")" + name +
                                  R"(","includeTemplates":true,"includeRollover":true})";
    if (auto seeded = farm.commands.run("seed_seasonal", seed_body); !seeded) return seeded;
    const models::SeasonalTaskUpsert own{
        .id = std::nullopt, .year = year, .season = name, .title = random.pick(all(kOwnTasks)), .description = ""};
    if (auto stored = farm.commands.run("upsert_seasonal_task", payload_body(own)); !stored) return stored;
    // Seeding adds rows whose ids are not known here, so the list is read back. This comes after
    // the farm's own task is stored, so that the count and the completion draws cover it too.
    auto listed = farm.commands.call_for_ids(
        "list_seasonal_tasks", std::string(R"({"year":)") + std::to_string(year) + R"(,"season":")" + name + "\"}");
    if (!listed) return std::unexpected(std::move(listed.error()));
    farm.count("seasonal_tasks", static_cast<std::int64_t>(listed->size()));
    for (const auto id : *listed) {
        if (!random.chance(0.8)) continue;
        // At most 85 days in, spring's tasks are done by day 60 + 85 = 145, before summer starts
        // on 152, and fall's by day 329, inside the year.
        set_clock(start + days(random.between(0, 85)), random.between(8 * 60, 19 * 60));
        const std::string body = "{\"id\":" + std::to_string(id) + ",\"completed\":true}";
        if (auto done = farm.commands.run("set_seasonal_task_complete", body); !done) return done;
    }
    return {};
}

}  // namespace

// Years must run upwards: a season's rollover draws on the year before, whose tasks have to be
// stored and ticked off by then.
Result<void> fill_planning(Farm& farm, Random& random) {
    for (int year = farm.first_year; year <= farm.last_year; ++year) {
        if (auto r = add_goals(farm, random, year); !r) return r;
        for (int season = 0; season < 4; ++season) {
            if (auto r = add_season(farm, random, year, season); !r) return r;
        }
    }
    return {};
}

}  // namespace fennmoor::dataset
