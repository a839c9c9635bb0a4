// The year-to-date overview: money in and out over a calendar year, spending per month and
// category and per category, and the largest expenses of the current UTC month.
#include <algorithm>
#include <chrono>
#include <map>

#include "clock.hpp"
#include "commands/finance.hpp"
#include "dates.hpp"
#include "db/query.hpp"

namespace fennmoor::commands::finance {
namespace {

constexpr int kTopExpenses = 5;

// Only the exact directions "in" and "out" count; any other text is in no figure.
constexpr const char* kTotalsSql =
    "SELECT COALESCE(SUM(CASE WHEN direction='in' THEN amount ELSE 0 END), 0), "
    "COALESCE(SUM(CASE WHEN direction='out' THEN amount ELSE 0 END), 0) "
    "FROM financial_transactions WHERE date >= ?1 AND date <= ?2";
// A stored date that SQLite's date functions cannot read gives a NULL year and month, which the
// integer fields refuse: the overview fails rather than file the amount under no month.
constexpr const char* kMonthlySql =
    "SELECT CAST(strftime('%Y', date) AS INTEGER), CAST(strftime('%m', date) AS INTEGER), category, SUM(amount) "
    "FROM financial_transactions WHERE date >= ?1 AND date <= ?2 AND direction = 'out' GROUP BY 1, 2, 3";
constexpr const char* kTopSql =
    "SELECT id, date, category, description, amount FROM financial_transactions "
    "WHERE date >= ?1 AND date <= ?2 AND direction = 'out' ORDER BY amount DESC LIMIT ?3";

// Per category over the year, largest first; equal totals in byte order of the category.
std::vector<models::CategoryTotal> category_totals(const std::vector<models::MonthlyCategoryTotal>& months) {
    std::map<std::string, double> sums;
    for (const auto& month : months) sums[month.category] += month.total;
    std::vector<models::CategoryTotal> out(sums.begin(), sums.end());
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

}  // namespace

Result<std::tuple<double, double>> ytd_totals_impl(const db::Connection& conn, std::int64_t year) {
    return db::query_one(conn, kTotalsSql, db::read_columns<double, double>, std::to_string(year) + "-01-01",
                         std::to_string(year) + "-12-31");
}

Result<models::YtdOverview> ytd_overview_impl(const db::Connection& conn, std::int64_t year) {
    // Compared as text with the stored dates, so any year reads, however many digits it has.
    const std::string start = std::to_string(year) + "-01-01";
    const std::string end = std::to_string(year) + "-12-31";
    models::YtdOverview out{.year = year};

    auto totals = ytd_totals_impl(conn, year);
    if (!totals) return forward_error(totals);
    std::tie(out.total_in, out.total_out) = *totals;

    auto months = db::query(conn, kMonthlySql, db::row_of<models::MonthlyCategoryTotal>, start, end);
    if (!months) return forward_error(months);
    out.by_month_category = std::move(*months);
    out.category_totals = category_totals(out.by_month_category);

    // The current month is the UTC one, whichever year was asked for.
    using namespace std::chrono;
    const year_month_day today{floor<days>(clock::now())};
    const auto first_day = dates::format_iso_date(today.year() / today.month() / 1);
    const auto last_day = dates::format_iso_date(year_month_day{today.year() / today.month() / std::chrono::last});
    auto top =
        db::query(conn, kTopSql, db::row_of<models::TopExpense>, first_day, last_day, std::int64_t{kTopExpenses});
    if (!top) return forward_error(top);
    out.top_expenses_this_month = std::move(*top);
    return out;
}

Result<models::YtdOverview> get_ytd_overview(db::Db& db, const ipc::YearArgs& args) {
    return db.with_conn([&](db::Connection& conn) { return ytd_overview_impl(conn, args.year); });
}

void register_overview_commands(ipc::CommandTable& table) { table.add("get_ytd_overview", &get_ytd_overview); }

}  // namespace fennmoor::commands::finance
