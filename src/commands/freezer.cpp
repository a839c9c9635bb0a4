/*
 * Lists freezer items with their age, sums them against a stored capacity, and changes items and
 * capacity. Age is derived from the frozen date on each read, through the same derivation for the
 * list, the summary and the row an upsert returns. The summary and the check run after an upsert
 * share one summing pass, so a write is judged by the figures a later summary would show. Capacity
 * lives apart from the items, as text in the meta store.
 */
#include "commands/freezer.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "clock.hpp"
#include "dates.hpp"
#include "db/checked_write.hpp"
#include "db/meta.hpp"
#include "db/query.hpp"
#include "text/decimal.hpp"

namespace fennmoor::commands::freezer {
namespace {

constexpr std::string_view kCapacityKey = "freezer_capacity_lbs";
// The capacity while none is stored, or while the stored text is not a number.
constexpr double kDefaultCapacityLbs = 300;
// Ages are day counts divided by this, so the limits below fall between whole days: 274 days is
// 9.002 months and gives "caution", while 365 days is 11.99 months and only day 366 gives "old".
constexpr double kDaysPerMonth = 30.437;
constexpr double kCautionMonths = 9.0;
constexpr double kOldMonths = 12.0;

// A date that does not parse is treated like no date: no age and no warning, rather than an error.
// A date after `today` gives a negative age, which is below both limits.
void set_age(models::FreezerItem& item, std::optional<std::string_view> date_frozen, std::chrono::sys_days today) {
    item.age_months.reset();
    if (date_frozen) {
        if (const auto frozen = dates::parse_iso_date(*date_frozen)) {
            item.age_months = static_cast<double>((today - std::chrono::sys_days(*frozen)).count()) / kDaysPerMonth;
        }
    }
    item.age_warning = warning_for_age(item.age_months);
}

// The age fields alone, from the row's date_frozen: the list writes the other fields from the row.
Result<void> derive_age(const db::Statement& row, models::FreezerItem& item, std::chrono::sys_days today) {
    constexpr int kDateFrozen = db::column_of<models::FreezerItem>("date_frozen");
    // A NULL date is an ordinary item of unknown age; only a failed read of the text fails the
    // row.
    if (row.is_null(kDateFrozen)) {
        set_age(item, std::nullopt, today);
        return {};
    }
    auto date_frozen = row.get_text_view(kDateFrozen);
    if (!date_frozen) return forward_error(date_frozen);
    set_age(item, *date_frozen, today);
    return {};
}

// A freezer item's row as the list reads it, today's age included.
auto item_row() {
    // The day is taken once, when the mapping is built, so all rows of one query are aged against
    // the same UTC day. Build a new mapping for each query, since a kept one would go on using its
    // old day.
    return db::derived_by<models::FreezerItem>(
        [today = clock::utc_today()](const db::Statement& row, models::FreezerItem& item) {
            return derive_age(row, item, today);
        });
}

const std::string& list_sql() {
    // `IS NULL` is 0 for dated items and 1 for undated ones, so the oldest come first and the
    // undated last.
    static const std::string sql =
        db::select_sql<models::FreezerItem>() + " ORDER BY date_frozen IS NULL, date_frozen, cut";
    return sql;
}

}  // namespace

std::optional<std::string> warning_for_age(std::optional<double> age_months) {
    if (!age_months) return std::nullopt;
    // The higher limit is tested first, since an age of 12 also passes the lower one. Both limits
    // are inclusive.
    if (*age_months >= kOldMonths) return "old";
    if (*age_months >= kCautionMonths) return "caution";
    return std::nullopt;
}

std::optional<double> read_capacity(std::string_view stored) {
    double value = 0;
    const auto end = stored.data() + stored.size();
    const auto [ptr, ec] = std::from_chars(stored.data(), end, value);
    // The number must fill the whole text: "300" reads as 300, but "300 lbs", " 300" and an empty
    // text give none. from_chars also accepts "inf" and "nan", which the last test turns away.
    if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

Result<ipc::Encoded<std::vector<models::FreezerItem>>> list_freezer_items(db::Db& db) {
    return db.with_conn([](db::Connection& conn) { return db::query_json(conn, list_sql(), item_row()); });
}

namespace {

// The summary's figures, and its items written as the list writes them (`items_json`).
// Counts are any 64-bit integer as sent; a sum beyond that is no figure (`packages_overflow`).
struct Figures {
    // The record's own item list stays empty here, because the items travel as finished JSON text
    // beside it.
    models::FreezerSummary summary{};
    bool packages_overflow = false;
};

// Fails only when a read fails. Package overflow is returned as a flag instead, so that each
// caller can answer with its own error.
Result<Figures> summary_figures(const db::Connection& conn, std::string& items_json) {
    const auto today = clock::utc_today();
    // The items are written straight from their rows, as the list writes them, and summed on the
    // way; the other fields of the summary are written around them from the record.
    Figures figures;
    auto& summary = figures.summary;
    const auto summed =
        db::derived_by<models::FreezerItem>([&](const db::Statement& row, models::FreezerItem& item) -> Result<void> {
            auto weight = row.get_double(db::column_of<models::FreezerItem>("weight_lbs"));
            if (!weight) return forward_error(weight);
            auto packages = row.get_int(db::column_of<models::FreezerItem>("package_count"));
            if (!packages) return forward_error(packages);
            summary.total_weight_lbs += *weight;
            // Once set, the flag short-circuits the addition and stays set. The builtin stores the
            // wrapped sum on overflow (9223372036854775807 plus 1 turns negative), so
            // total_packages means nothing while the flag is true.
            figures.packages_overflow =
                figures.packages_overflow ||
                __builtin_add_overflow(summary.total_packages, *packages, &summary.total_packages);
            return derive_age(row, item, today);
        });
    auto items = db::query_json(conn, list_sql(), summed);
    if (!items) return forward_error(items);
    auto stored = db::get_meta(conn, kCapacityKey);
    if (!stored) return forward_error(stored);
    summary.capacity_lbs = (*stored ? read_capacity(**stored) : std::nullopt).value_or(kDefaultCapacityLbs);
    items_json = std::move(items->json);
    return figures;
}

}  // namespace

Result<ipc::Encoded<models::FreezerSummary>> summary_impl(const db::Connection& conn) {
    std::string items;
    auto figures = summary_figures(conn, items);
    if (!figures) return forward_error(figures);
    // As SQLite's SUM fails.
    if (figures->packages_overflow) return std::unexpected(AppError::database("integer overflow"));
    const auto& summary = figures->summary;
    ipc::Encoded<models::FreezerSummary> out;
    ipc::NonFinite found;
    // The first exchange yields '{' and each later one ',', so the brace and the separators need
    // no first-field test.
    char open = '{';
    auto write_field = [&](const auto& def) {
        ((((out.json += std::exchange(open, ',')) += '"') += def.name) += "\":");
        // The field is picked by its type at compile time: an item vector gets the prepared text,
        // since the vector in the record is empty.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(summary.*(def.member))>,
                                     std::vector<models::FreezerItem>>) {
            out.json += items;
        } else if (const auto where = ipc::append_json(out.json, summary.*(def.member)); where && !found) {
            found = where.in_field(def.name);
        }
    };
    std::apply([&](const auto&... def) { (write_field(def), ...); }, models::FreezerSummary::fields());
    if (found) return std::unexpected(ipc::non_finite_reply(found));
    out.json += '}';
    return out;
}

Result<ipc::Encoded<models::FreezerSummary>> get_freezer_summary(db::Db& db) {
    return db.with_conn([](db::Connection& conn) { return summary_impl(conn); });
}

// Refuses only what would make the totals unusable: a package sum beyond 64 bits or a figure that
// is not finite. A summary that cannot be read at all passes, so that failure does not block the
// write and shows when the summary is requested.
Result<void> check_summary(const db::Connection& conn) {
    std::string items;
    const auto figures = summary_figures(conn, items);
    if (!figures) return {};
    if (figures->packages_overflow) return std::unexpected(ipc::integer_overflow_write("total_packages"));
    return ipc::check_finite(figures->summary);
}

Result<models::FreezerItem> upsert_freezer_item(db::Db& db, const ipc::PayloadArgs<models::FreezerItemUpsert>& args) {
    return db.with_conn([&](db::Connection& conn) {
        // The check runs after the upsert on the same connection, so its sums include the new row.
        // An item of 9223372036854775807 packages is refused if another item holds even one.
        return db::write_checked(
            conn, [&] { return db::upsert_read_back(conn, args.payload, clock::now_iso(), item_row()); },
            [&](const auto&) { return check_summary(conn); });
    });
}

Result<void> delete_freezer_item(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<models::FreezerItem>(db, args.id);
}

Result<void> set_capacity_impl(const db::Connection& conn, double capacity_lbs) {
    // NaN needs its own test because `NaN < 0` is false. Negative infinity is caught here too,
    // which leaves only positive infinity for the next line.
    if (std::isnan(capacity_lbs) || capacity_lbs < 0)
        return std::unexpected(AppError::other("capacity must be non-negative"));
    if (!std::isfinite(capacity_lbs)) return std::unexpected(AppError::other("capacity must be a finite number"));
    // Adding 0 turns -0 into 0, so the stored text never reads "-0".
    return db::set_meta(conn, kCapacityKey, text::plain_decimal(capacity_lbs + 0.0));
}

Result<void> set_freezer_capacity(db::Db& db, const SetFreezerCapacityArgs& args) {
    return db.with_conn([&](db::Connection& conn) { return set_capacity_impl(conn, args.capacity_lbs); });
}

// Takes weight off one item and, for any positive amount, exactly one package: 12 pounds from an
// item of 10 pounds in 3 packages leaves 0 pounds in 2. Both values stop at 0. Zero pounds removes
// no package, and an id that names no row matches nothing. It runs on the caller's connection with
// the caller's time, so it can be one step of a larger change.
Result<void> deduct_impl(const db::Connection& conn, std::int64_t id, double pounds, const std::string& now) {
    return db::execute(conn,
                       "UPDATE freezer_items SET weight_lbs = MAX(0, weight_lbs - ?1), "
                       "package_count = MAX(0, package_count - CASE WHEN ?1 > 0 THEN 1 ELSE 0 END), "
                       "updated_at = ?2 WHERE id = ?3",
                       pounds, now, id);
}

void register_commands(ipc::CommandTable& table) {
    table.add("list_freezer_items", &list_freezer_items);
    table.add("get_freezer_summary", &get_freezer_summary);
    table.add("upsert_freezer_item", &upsert_freezer_item);
    table.add("delete_freezer_item", &delete_freezer_item);
    table.add("set_freezer_capacity", &set_freezer_capacity);
}

}  // namespace fennmoor::commands::freezer
