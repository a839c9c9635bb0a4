// The year at a glance: twelve monthly values per crop, goal, season and garlic record of one
// calendar year, computed afresh on every call.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "commands/planning.hpp"
#include "dates.hpp"
#include "db/query.hpp"

namespace fennmoor::commands::planning {
namespace {

using Months = std::array<double, 12>;
using MonthStarts = std::optional<std::array<std::chrono::sys_days, 13>>;

// Goal, season and garlic rows share one fixed colour per kind; a crop row takes the colour stored
// with its crop.
constexpr const char* kGoalColor = "#0ea5e9";
constexpr const char* kSeasonColor = "#a16207";
constexpr const char* kGarlicColor = "#7c3aed";
constexpr const char* kDash = " \u2014 ";

// Index 0 of `months` is January, and the vector in the result always has twelve entries, zeros
// included.
models::YearAtAGlanceRow make_row(std::string label, const char* kind, std::string color, const Months& months) {
    return {.label = std::move(label),
            .kind = kind,
            .color = std::move(color),
            .months = std::vector<double>(months.begin(), months.end())};
}

// The month of `date` when it is a date of `year`.
std::optional<std::size_t> month_in_year(std::string_view date, std::int64_t year) {
    // An unreadable date and a date of another year give the same empty result, so the callers
    // keep the record's row and leave its months at zero.
    const auto day = dates::parse_iso_date(date);
    if (!day || static_cast<int>(day->year()) != year) return std::nullopt;
    // Calendar months count from 1 and the arrays from 0: a March date gives 2.
    return static_cast<unsigned>(day->month()) - 1;
}

// The crop a planting counts for, ordered by its texts byte by byte (name and variety are unique
// together, so each crop is one row).
struct CropKey {
    // The defaulted comparison goes through the members in declaration order, so moving one
    // changes the order of the crop rows. An empty variety sorts before the named varieties of the
    // same crop name.
    std::string name;
    std::string variety;
    std::string color;
    auto operator<=>(const CropKey&) const = default;
};

// Adds each day from `start` to `end`, both included, to the month of `year` it lies in.
void add_days_in_ground(Months& months, const std::array<std::chrono::sys_days, 13>& starts,
                        std::chrono::sys_days start, std::chrono::sys_days end) {
    // The range is made half-open to match the month boundaries. From 30 January to 2 February,
    // `after_end` is 3 February: January gets 1 February minus 30 January, 2 days, and February
    // gets 3 February minus 1 February, also 2.
    const auto after_end = end + std::chrono::days{1};
    for (std::size_t m = 0; m < 12; ++m) {
        const auto from = std::max(start, starts[m]);
        const auto to = std::min(starts[m + 1], after_end);
        // For a month outside the range `from` is not before `to`; without this test its
        // difference would be added as a negative count.
        if (from < to) months[m] += static_cast<double>((to - from).count());
    }
}

// Adds up the days in ground per crop over the year's plantings, then sorts the crops and appends
// one row for each. `rows` is touched only after the last planting has been read, so an error
// leaves it as it was.
Result<void> crop_rows(const db::Connection& conn, std::int64_t year, const MonthStarts& starts,
                       std::vector<models::YearAtAGlanceRow>& rows) {
    auto stmt = db::prepare_bound(conn,
                                  "SELECT p.crop_id, c.name, c.variety, c.color, p.seed_start_date, p.transplant_date, "
                                  "p.planting_date, p.expected_harvest_start, p.expected_harvest_end "
                                  "FROM plantings p JOIN crops c ON c.id = p.crop_id WHERE p.year = ?1",
                                  year);
    if (!stmt) return forward_error(stmt);
    // Months are summed per crop id while stepping, so a crop's texts are read once per crop
    // rather than compared once per planting.
    std::unordered_map<std::int64_t, std::size_t> slot_of_crop;
    // `slot_of_crop` holds positions in this vector, so nothing may be reordered or removed here
    // until stepping has ended.
    std::vector<std::pair<CropKey, Months>> per_crop;
    for (;;) {
        auto more = stmt->step();
        if (!more) return forward_error(more);
        if (!*more) break;
        // The first stored date of each end counts, whether or not it reads as a date.
        auto first_stored = [&](std::initializer_list<int> columns) -> std::optional<int> {
            for (int column : columns) {
                if (!stmt->is_null(column)) return column;
            }
            return std::nullopt;
        };
        // The lists are in order of preference, by column position in the SELECT. The start falls
        // back from seed start through transplant and planting to expected harvest start; the end
        // falls back from expected harvest end towards transplant. With only a planting date both
        // pick column 6 and the planting counts one day; with only a seed start there is no end
        // and it is skipped.
        const auto start_column = first_stored({4, 5, 6, 7});
        const auto end_column = first_stored({8, 7, 6, 5});
        if (!start_column || !end_column) continue;
        auto start_text = stmt->get_text_view(*start_column);
        if (!start_text) return forward_error(start_text);
        auto end_text = stmt->get_text_view(*end_column);
        if (!end_text) return forward_error(end_text);
        const auto start = dates::parse_iso_date(*start_text);
        const auto end = dates::parse_iso_date(*end_text);
        // This stands before the crop gets its slot, so a crop whose plantings all have unreadable
        // or reversed dates has no row at all.
        if (!start || !end || *end < *start) continue;
        auto crop_id = stmt->get_int(0);
        if (!crop_id) return forward_error(crop_id);
        // The size before the push is the index the new entry is about to get; for a crop already
        // seen, `try_emplace` ignores it and returns the existing slot.
        const auto [at, added] = slot_of_crop.try_emplace(*crop_id, per_crop.size());
        if (added) {
            std::array<std::string, 3> key;
            for (int column = 1; column <= 3; ++column) {
                auto text = stmt->get_text_view(column);
                if (!text) return forward_error(text);
                // The text is copied because the key must outlive this row, while the statement's
                // text lasts only until the next step.
                key[static_cast<std::size_t>(column - 1)] = std::string(*text);
            }
            per_crop.push_back({CropKey{std::move(key[0]), std::move(key[1]), std::move(key[2])}, Months{}});
        }
        // Days add up per planting, not per calendar day: two plantings of one crop that both
        // stand through June give 60. Without month starts the crop keeps its slot with twelve
        // zeros.
        if (starts)
            add_days_in_ground(per_crop[at->second].second, *starts, std::chrono::sys_days{*start},
                               std::chrono::sys_days{*end});
    }
    // The query sets no order, so this sort is what fixes the order of the crop rows. It also
    // makes the positions in `slot_of_crop` stale; they are not used again.
    std::sort(per_crop.begin(), per_crop.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [crop, months] : per_crop) {
        std::string label = crop.variety.empty() ? crop.name : crop.name + kDash + crop.variety;
        rows.push_back(make_row(std::move(label), "crop", crop.color, months));
    }
    return {};
}

// Each goal gives one row with its progress in the month of its target date. A goal with no date,
// or one outside the year, still gets its row, all zeros.
Result<void> goal_rows(const db::Connection& conn, std::int64_t year, std::vector<models::YearAtAGlanceRow>& rows) {
    auto goals = db::query(conn, "SELECT description, target_date, progress_percent FROM annual_goals WHERE year = ?1",
                           db::read_columns<std::string, std::optional<std::string>, std::int64_t>, year);
    if (!goals) return forward_error(goals);
    for (auto& [description, target_date, progress] : *goals) {
        Months months{};
        if (target_date) {
            if (const auto month = month_in_year(*target_date, year)) months[*month] = static_cast<double>(progress);
        }
        rows.push_back(make_row(std::move(description), "goal", kGoalColor, months));
    }
    return {};
}

// Gives each season that has tasks one row, with the completed share as a percentage repeated in
// its three months.
Result<void> season_rows(const db::Connection& conn, std::int64_t year, std::vector<models::YearAtAGlanceRow>& rows) {
    struct Season {
        const char* name;
        const char* label;
        // Month indexes from 0, so spring's 2, 3, 4 are March to May.
        std::array<std::size_t, 3> months;
    };
    // Winter is December, January and February of the same calendar year.
    static constexpr std::array<Season, 4> seasons{{
        {"spring", "Spring", {2, 3, 4}},
        {"summer", "Summer", {5, 6, 7}},
        {"fall", "Fall", {8, 9, 10}},
        {"winter", "Winter", {11, 0, 1}},
    }};
    auto count = [](const db::Statement& row) { return row.get_int(0); };
    for (const auto& season : seasons) {
        auto total = db::query_one(conn, "SELECT COUNT(*) FROM seasonal_tasks WHERE year = ?1 AND season = ?2", count,
                                   year, season.name);
        if (!total) return forward_error(total);
        // A season without tasks gets no row, which also keeps the division below from being 0/0.
        if (*total == 0) continue;
        auto done =
            db::query_one(conn, "SELECT COUNT(*) FROM seasonal_tasks WHERE year = ?1 AND season = ?2 AND completed = 1",
                          count, year, season.name);
        if (!done) return forward_error(done);
        // Both counts become doubles first, as an integer division would give 0 for any unfinished
        // season. With 3 of 4 tasks done the value is 75 and the label ends in "(3/4)".
        const double percent = static_cast<double>(*done) / static_cast<double>(*total) * 100.0;
        Months months{};
        for (auto m : season.months) months[m] = percent;
        rows.push_back(
            make_row(std::string(season.label) + " (" + std::to_string(*done) + "/" + std::to_string(*total) + ")",
                     "season", kSeasonColor, months));
    }
    return {};
}

// Each record puts its harvest weight in the month it was harvested and again in the month it was
// planted, when those dates lie in the year. A weight of 12 with a July harvest and an October
// planting shows 12 in both months.
Result<void> garlic_rows(const db::Connection& conn, std::int64_t year, std::vector<models::YearAtAGlanceRow>& rows) {
    auto records = db::query(
        conn, "SELECT variety, harvest_weight_lbs, harvest_date, planting_date FROM garlic_records WHERE year = ?1",
        db::read_columns<std::string, double, std::optional<std::string>, std::optional<std::string>>, year);
    if (!records) return forward_error(records);
    for (const auto& [variety, weight, harvested, planted] : *records) {
        Months months{};
        // Planted and harvested in one month, the weight counts twice there.
        for (const auto& date : {harvested, planted}) {
            if (!date) continue;
            if (const auto month = month_in_year(*date, year)) months[*month] += weight;
        }
        // One operand has to be a `std::string`, since two C strings cannot be joined with `+`.
        rows.push_back(make_row("Garlic" + std::string(kDash) + variety, "garlic", kGarlicColor, months));
    }
    return {};
}

}  // namespace

// Rows come out grouped: crops, goals, seasons, then garlic. The first pass that fails ends the
// call with its error, and the rows gathered so far are dropped.
Result<models::YearAtAGlance> year_at_a_glance_impl(const db::Connection& conn, std::int64_t year) {
    models::YearAtAGlance glance{.year = year, .rows = {}};
    // A year no date can name still lists its rows, with no day in any month.
    const MonthStarts starts = dates::month_starts(year);
    if (auto r = crop_rows(conn, year, starts, glance.rows); !r) return forward_error(r);
    // These three share one signature, which lets them sit in one list; `crop_rows` also needs the
    // month starts and so is called on its own.
    for (auto pass : {goal_rows, season_rows, garlic_rows}) {
        if (auto r = pass(conn, year, glance.rows); !r) return forward_error(r);
    }
    return glance;
}

Result<models::YearAtAGlance> get_year_at_a_glance(db::Db& db, const ipc::YearArgs& args) {
    return db.with_conn([&](db::Connection& conn) { return year_at_a_glance_impl(conn, args.year); });
}

void register_year_at_a_glance_commands(ipc::CommandTable& table) {
    table.add("get_year_at_a_glance", &get_year_at_a_glance);
}

}  // namespace fennmoor::commands::planning
