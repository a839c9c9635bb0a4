#include "commands/harvest.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

#include "dates.hpp"
#include "db/checked_write.hpp"
#include "db/query.hpp"

namespace fennmoor::commands::harvest {
namespace {

constexpr const char* kScheduleQuery =
    "SELECT p.id, c.name, c.variety, b.name, p.quantity_planted, p.year, p.seed_start_date, p.transplant_date, "
    "p.planting_date, p.expected_harvest_start, p.expected_harvest_end "
    "FROM plantings p JOIN crops c ON c.id = p.crop_id LEFT JOIN beds b ON b.id = p.bed_id";

struct Window {
    std::string_view start;
    std::string_view end;
    // Inclusive at both ends, comparing the texts byte by byte: no date arithmetic, so a date
    // stored in another form falls outside windows it would fall in as a date.
    bool contains(std::string_view date) const { return start <= date && date <= end; }
};

using View = std::optional<std::string_view>;

// The kinds of the five dates, in the order in which one planting's jobs are made (the sort
// below reorders them).
constexpr const char* kKinds[] = {"seed_start", "transplant", "plant", "harvest_start", "harvest_end"};

// A year's events, as text bounds over the stored dates, so the reads use the index on date; an
// event dated "2025-12-31T08:00" sorts after the upper bound and is not counted.
std::pair<std::string, std::string> year_bounds(std::int64_t year) {
    return {std::to_string(year) + "-01-01", std::to_string(year) + "-12-31"};
}

Result<models::HarvestRollup> rollup_impl(const db::Connection& conn, std::int64_t year) {
    const auto [first, last] = year_bounds(year);
    // Summed as the rows are stepped, from views of each row: a key's texts are copied once,
    // when the key is first met, not once per event.
    std::map<std::tuple<std::string, std::string, std::int64_t, std::string>, double, std::less<>> cells;
    std::map<std::string, double, std::less<>> by_disposition;
    std::map<std::int64_t, double> by_month;
    auto read = db::query(
        conn,
        "SELECT c.name, c.variety, CAST(strftime('%m', h.date) AS INTEGER) AS month, h.quantity, h.unit, "
        "h.disposition FROM harvest_events h JOIN plantings p ON p.id = h.planting_id "
        "JOIN crops c ON c.id = p.crop_id WHERE h.date BETWEEN ?1 AND ?2",
        [&](const db::Statement& row) -> Result<void> {
            // A date SQLite cannot read gives a NULL month, and the whole roll-up fails on it.
            auto columns = db::read_columns<std::string_view, std::string_view, std::int64_t, double, std::string_view,
                                            std::string_view>(row);
            if (!columns) return forward_error(columns);
            const auto& [crop_name, crop_variety, month, quantity, unit, disposition] = *columns;
            auto cell = cells.find(std::tuple(crop_name, crop_variety, month, unit));
            if (cell == cells.end()) {
                cell = cells
                           .emplace(
                               std::tuple(std::string(crop_name), std::string(crop_variety), month, std::string(unit)),
                               0.0)
                           .first;
            }
            cell->second += quantity;
            auto total = by_disposition.find(disposition);
            if (total == by_disposition.end()) total = by_disposition.emplace(std::string(disposition), 0.0).first;
            total->second += quantity;
            by_month[month] += quantity;
            return {};
        },
        first, last);
    if (!read) return forward_error(read);
    models::HarvestRollup rollup{.year = year, .cells = {}, .totals_by_disposition = {}, .totals_by_month = {}};
    for (auto& [key, sum] : cells) {
        auto& [crop_name, crop_variety, month, unit] = key;
        rollup.cells.push_back(
            {.crop_name = crop_name, .crop_variety = crop_variety, .month = month, .quantity = sum, .unit = unit});
    }
    rollup.totals_by_disposition.assign(by_disposition.begin(), by_disposition.end());
    rollup.totals_by_month.assign(by_month.begin(), by_month.end());
    return rollup;
}

// The year whose roll-up counts an event of this date: the roll-up takes the dates between the
// texts "<year>-01-01" and "<year>-12-31", so only the digits before the first hyphen name one.
std::optional<std::int64_t> rollup_year(std::string_view date) {
    std::int64_t year = 0;
    const auto* last = date.data() + date.size();
    const auto [end, ec] = std::from_chars(date.data(), last, year);
    if (ec != std::errc{} || end == last || *end != '-') return std::nullopt;
    return year;
}

// An event that would make its year's roll-up overflow is refused: the roll-up would fail until
// the event was changed. A roll-up that fails for another reason (a date SQLite cannot read) says
// so itself when it is read. Every sum of the roll-up adds some of the year's quantities, so the
// sum of their magnitudes bounds each, in any order, and only a year that comes near the largest
// number costs the whole roll-up: the dataset tool enters a year's thousands of events one by one.
Result<void> check_rollup(const db::Connection& conn, std::string_view date) {
    constexpr double kFarFromOverflow = std::numeric_limits<double>::max() / 4;
    const auto year = rollup_year(date);
    if (!year) return {};
    const auto [first, last] = year_bounds(*year);
    const auto magnitudes =
        db::query_one(conn, "SELECT total(abs(quantity)) FROM harvest_events WHERE date BETWEEN ?1 AND ?2",
                      db::read_columns<double>, first, last);
    if (magnitudes && std::get<0>(*magnitudes) < kFarFromOverflow) return {};
    const auto rollup = rollup_impl(conn, *year);
    return rollup ? ipc::check_finite(*rollup) : Result<void>{};
}

}  // namespace

Result<std::vector<models::ScheduleItem>> week_schedule_impl(const db::Connection& conn, const std::string& week_start,
                                                             const std::string& week_end) {
    const Window window{week_start, week_end};
    std::vector<models::ScheduleItem> items;
    auto read = db::query(conn, kScheduleQuery, [&](const db::Statement& row) -> Result<void> {
        // Every column of every planting is read as its type, so a stored value of the wrong
        // type fails the whole list, but as views of the row: only a planting with a job in the
        // window is copied, so a week does not cost a record for every planting ever made.
        auto columns = db::read_columns<std::int64_t, std::string_view, std::string_view, View,
                                        std::optional<std::int64_t>, std::int64_t, View, View, View, View, View>(row);
        if (!columns) return forward_error(columns);
        const auto& [id, crop_name, crop_variety, bed_name, quantity, year, d0, d1, d2, d3, d4] = *columns;
        const View dates[] = {d0, d1, d2, d3, d4};
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
            if (!dates[k] || !window.contains(*dates[k])) continue;
            items.push_back({.planting_id = id,
                             .crop_name = std::string(crop_name),
                             .crop_variety = std::string(crop_variety),
                             .bed_name = bed_name ? std::optional<std::string>(*bed_name) : std::nullopt,
                             .quantity_planted = quantity,
                             .kind = kKinds[k],
                             .date = std::string(*dates[k]),
                             .year = year});
        }
        return {};
    });
    if (!read) return forward_error(read);
    // Stable: jobs equal in date and kind keep the order in which the read returned them.
    std::stable_sort(items.begin(), items.end(), [](const models::ScheduleItem& a, const models::ScheduleItem& b) {
        return std::tie(a.date, a.kind) < std::tie(b.date, b.kind);
    });
    return items;
}

Result<std::vector<models::ScheduleItem>> list_week_schedule(db::Db& db, const ListWeekScheduleArgs& args) {
    // The bounds must be real dates, but the window compares the texts as the caller sent them.
    if (!dates::parse_iso_date(args.week_start) || !dates::parse_iso_date(args.week_end)) {
        return std::unexpected(AppError::other("expected YYYY-MM-DD"));
    }
    return db.with_conn([&](db::Connection& conn) { return week_schedule_impl(conn, args.week_start, args.week_end); });
}

Result<models::HarvestEvent> upsert_harvest_event(db::Db& db,
                                                  const ipc::PayloadArgs<models::HarvestEventUpsert>& args) {
    return db.with_conn([&](db::Connection& conn) {
        return db::write_checked(
            conn, [&] { return db::upsert_read_back(conn, args.payload, {}); },
            [&](const models::HarvestEvent& event) { return check_rollup(conn, event.date); });
    });
}

Result<ipc::Encoded<std::vector<models::HarvestEvent>>> list_harvests_for_planting(
    db::Db& db, const ListHarvestsForPlantingArgs& args) {
    static const std::string sql =
        db::select_sql<models::HarvestEvent>() + " WHERE planting_id = ?1 ORDER BY date DESC";
    return db.with_conn([&](db::Connection& conn) {
        return db::query_json(conn, sql, db::row_of<models::HarvestEvent>, args.planting_id);
    });
}

Result<void> delete_harvest_event(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<models::HarvestEvent>(db, args.id);
}

Result<models::HarvestRollup> monthly_harvest_rollup(db::Db& db, const ipc::YearArgs& args) {
    return db.with_conn([&](db::Connection& conn) { return rollup_impl(conn, args.year); });
}

void register_commands(ipc::CommandTable& table) {
    table.add("list_week_schedule", &list_week_schedule);
    table.add("upsert_harvest_event", &upsert_harvest_event);
    table.add("list_harvests_for_planting", &list_harvests_for_planting);
    table.add("delete_harvest_event", &delete_harvest_event);
    table.add("monthly_harvest_rollup", &monthly_harvest_rollup);
}

}  // namespace fennmoor::commands::harvest
