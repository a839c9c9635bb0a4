// Succession plantings: one template becomes a series of ordinary plantings, sown on the Monday
// of every `interval_weeks`-th ISO week.
#include <string>

#include "clock.hpp"
#include "commands/planning.hpp"
#include "dates.hpp"
#include "db/query.hpp"
#include "models/garden.hpp"

namespace fennmoor::commands::planning {
namespace {

// Runs before the transaction opens, so a bad template writes nothing. The series loop relies on
// these checks: an interval of 0 would sow the same week forever.
Result<void> check_template(const models::SuccessionTemplate& t) {
    if (t.interval_weeks < 1) return std::unexpected(AppError::other("interval_weeks must be >= 1"));
    // The range ends at 52, so a series cannot use the week 53 that some ISO years have.
    auto in_year = [](std::int64_t week) { return week >= 1 && week <= 52; };
    if (!in_year(t.first_week) || !in_year(t.last_week)) {
        return std::unexpected(AppError::other("weeks must be 1..=52"));
    }
    // Equal weeks are allowed and give a series of one planting.
    if (t.last_week < t.first_week) return std::unexpected(AppError::other("last_week must be >= first_week"));
    return {};
}

// A shift that cannot be made leaves the date as it was: the series is still sown.
std::string shifted_or_same(const std::string& date, std::int64_t days) {
    auto shifted = offset_iso_date(date, days);
    return shifted ? std::move(*shifted) : std::string(date);
}

// Sown on 2024-04-01 with a transplant offset of 28, a harvest offset of 60 and a window of 14,
// the planting is set out on 2024-04-29 and harvested from 2024-05-31 to 2024-06-14.
models::PlantingUpsert planting_of_week(const models::SuccessionTemplate& t, std::string sown) {
    std::optional<std::string> transplant;
    if (t.transplant_offset_days) transplant = shifted_or_same(sown, *t.transplant_offset_days);
    // The harvest counts from sowing, not from planting out.
    std::string harvest_start = shifted_or_same(sown, t.harvest_offset_days);
    std::string harvest_end = shifted_or_same(harvest_start, t.harvest_window_days);
    // Without a transplant offset the planting date is the sowing date. It is copied here, before
    // both sources are moved into the record below.
    std::string planted = transplant ? *transplant : sown;
    return {.id = std::nullopt,
            .crop_id = t.crop_id,
            .bed_id = t.bed_id,
            .year = t.year,
            .seed_start_date = std::move(sown),
            .transplant_date = std::move(transplant),
            .planting_date = std::move(planted),
            .expected_harvest_start = std::move(harvest_start),
            .expected_harvest_end = std::move(harvest_end),
            .actual_harvest_date = std::nullopt,
            .quantity_planted = t.quantity_per_planting,
            .notes = t.notes};
}

}  // namespace

Result<std::string> offset_iso_date(std::string_view date, std::int64_t days) {
    auto day = dates::read_iso_date(date);
    if (!day)
        return std::unexpected(AppError::other("bad date '" + shown_value(date) + "': " + std::string(day.error())));
    // The shift is made on the parsed day, not on the text, so month ends and leap years are
    // handled by the calendar code.
    auto shifted = dates::add_days(*day, days);
    if (!shifted) {
        return std::unexpected(AppError::other("date '" + shown_value(date) + "' shifted by " + std::to_string(days) +
                                               " days falls outside the years 1 to 9999"));
    }
    return dates::format_iso_date(*shifted);
}

Result<std::vector<std::int64_t>> apply_succession_template_impl(const db::Connection& conn,
                                                                 const models::SuccessionTemplate& t) {
    if (auto checked = check_template(t); !checked) return forward_error(checked);
    // Each return before the commit leaves the transaction uncommitted, so plantings already
    // written for earlier weeks do not stay behind.
    auto tx = db::Transaction::begin(conn);
    if (!tx) return forward_error(tx);
    // Taken once, so the whole series carries the same timestamp.
    const std::string now = clock::now_iso();
    std::vector<std::int64_t> ids;
    // The test stands at the end of the body because the first week is always sown. With weeks 10
    // to 20 and an interval of 4, weeks 10, 14 and 18 are planted; at 18 only 2 weeks remain, so
    // the loop ends.
    for (std::int64_t week = t.first_week;;) {
        const auto monday = dates::iso_week_monday(t.year, week);
        if (!monday) {
            return std::unexpected(
                AppError::other("invalid ISO week " + std::to_string(week) + " for year " + std::to_string(t.year)));
        }
        auto id = db::upsert_row(conn, planting_of_week(t, dates::format_iso_date(*monday)), now);
        if (!id) return forward_error(id);
        ids.push_back(*id);
        // Compared before adding, so an interval near the 64-bit limit ends the series.
        if (t.interval_weeks > t.last_week - week) break;
        // Reached only when the step fits, so the week never passes last_week and the addition
        // cannot overflow.
        week += t.interval_weeks;
    }
    // The ids are handed out only after the commit succeeds, so a caller never holds ids of
    // plantings that were not kept.
    if (auto committed = tx->commit(); !committed) return forward_error(committed);
    return ids;
}

Result<std::vector<std::int64_t>> apply_succession_template(db::Db& db,
                                                            const ipc::PayloadArgs<models::SuccessionTemplate>& args) {
    // The template is checked in the function called here, so code that already has a connection
    // gets the same checks.
    return db.with_conn([&](db::Connection& conn) { return apply_succession_template_impl(conn, args.payload); });
}

void register_succession_commands(ipc::CommandTable& table) {
    table.add("apply_succession_template", &apply_succession_template);
}

}  // namespace fennmoor::commands::planning
