#include "commands/finance.hpp"

#include <algorithm>
#include <limits>
#include <set>

#include "clock.hpp"
#include "dates.hpp"
#include "db/checked_write.hpp"
#include "db/query.hpp"

namespace fennmoor::commands::finance {
namespace {

// A goal's share reached, 0 to 100; a goal without a positive target has made none.
double progress_percent(double target_amount, double progress_amount) {
    return target_amount > 0 ? std::clamp(progress_amount / target_amount * 100.0, 0.0, 100.0) : 0.0;
}

// The share alone, from the row's amounts: the list writes the other fields from the row.
Result<void> derive_progress(const db::Statement& row, models::FinancialGoal& goal) {
    auto target = row.get_double(db::column_of<models::FinancialGoal>("target_amount"));
    if (!target) return forward_error(target);
    auto progress = row.get_double(db::column_of<models::FinancialGoal>("progress_amount"));
    if (!progress) return forward_error(progress);
    goal.progress_percent = progress_percent(*target, *progress);
    return {};
}

const auto kGoalRows = db::derived_by<models::FinancialGoal>(derive_progress);

// A transaction is refused when its year's overview would overflow with it (amounts are never
// negative, so only the years written to can): the overview would fail until it was changed.
// An overview that fails for another reason (a stored date that is no calendar date) says so
// itself when it is read. Every other figure of the overview sums a part of the year's totals,
// so totals far from the largest number bound them all, and only totals near it cost the whole
// overview: a bulk import of a year's statement would otherwise take twice its inserts' time.
Result<void> check_overview(const db::Connection& conn, std::int64_t year) {
    constexpr double kFarFromOverflow = std::numeric_limits<double>::max() / 4;
    const auto totals = ytd_totals_impl(conn, year);
    if (!totals) return {};
    const auto [money_in, money_out] = *totals;
    if (money_in < kFarFromOverflow && money_out < kFarFromOverflow) return {};
    const auto overview = ytd_overview_impl(conn, year);
    return overview ? ipc::check_finite(*overview) : Result<void>{};
}

// The year of a date that check_date passed.
std::int64_t year_of(const std::string& date) { return static_cast<int>(dates::parse_iso_date(date)->year()); }

}  // namespace

Result<void> check_date(const std::string& text) {
    if (dates::parse_iso_date(text)) return {};
    return std::unexpected(AppError::other("invalid date '" + shown_value(text) + "'"));
}

Result<ipc::Encoded<std::vector<models::FinancialTransaction>>> list_financial_transactions(
    db::Db& db, const ListFinancialTransactionsArgs& args) {
    static const std::string all =
        db::select_sql<models::FinancialTransaction>() + " WHERE date >= ?1 AND date <= ?2 ORDER BY date DESC, id DESC";
    // "+category" keeps SQLite on the date index: a month of one category is a few rows of the
    // month, where the category's index would read every row of that category in every year.
    static const std::string of_category =
        db::select_sql<models::FinancialTransaction>() +
        " WHERE date >= ?1 AND date <= ?2 AND +category = ?3 ORDER BY date DESC, id DESC";
    if (auto r = check_date(args.start); !r) return forward_error(r);
    if (auto r = check_date(args.end); !r) return forward_error(r);
    return db.with_conn([&](db::Connection& conn) {
        // An empty category is a category like any other; only none means every category.
        if (args.category) {
            return db::query_json(conn, of_category, db::row_of<models::FinancialTransaction>, args.start, args.end,
                                  *args.category);
        }
        return db::query_json(conn, all, db::row_of<models::FinancialTransaction>, args.start, args.end);
    });
}

Result<models::FinancialTransaction> upsert_financial_transaction(
    db::Db& db, const ipc::PayloadArgs<models::FinancialTransactionUpsert>& args) {
    if (auto r = check_date(args.payload.date); !r) return forward_error(r);
    if (args.payload.amount < 0) {
        return std::unexpected(AppError::other("amount must be non-negative; use direction to flag in vs out"));
    }
    return db.with_conn([&](db::Connection& conn) {
        return db::write_checked(
            conn, [&] { return db::upsert_read_back(conn, args.payload, clock::now_iso()); },
            [&](const auto&) { return check_overview(conn, year_of(args.payload.date)); });
    });
}

Result<void> delete_financial_transaction(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<models::FinancialTransaction>(db, args.id);
}

Result<std::int64_t> bulk_insert_financial_transactions(db::Db& db, BulkInsertFinancialTransactionsArgs args) {
    // All dates first: a bad item anywhere in the batch costs no write and no transaction.
    for (const auto& item : args.items) {
        if (auto r = check_date(item.date); !r) return forward_error(r);
    }
    return db.with_conn([&](db::Connection& conn) -> Result<std::int64_t> {
        auto tx = db::Transaction::begin(conn);
        if (!tx) return forward_error(tx);
        const std::string now = clock::now_iso();
        std::int64_t count = 0;
        std::set<std::int64_t> years;
        for (auto& item : args.items) {
            // A negative amount is left out without a message, as the statement import expects.
            if (item.amount < 0) continue;
            // Every item is a new row, even one that names an id.
            item.id.reset();
            auto inserted = db::upsert_row(conn, item, now);
            if (!inserted) return forward_error(inserted);
            ++count;
            years.insert(year_of(item.date));
        }
        for (const auto year : years) {
            if (auto checked = check_overview(conn, year); !checked) return forward_error(checked);
        }
        if (auto committed = tx->commit(); !committed) return forward_error(committed);
        return count;
    });
}

Result<ipc::Encoded<std::vector<models::FinancialGoal>>> list_financial_goals(db::Db& db) {
    static const std::string sql =
        db::select_sql<models::FinancialGoal>() + " ORDER BY target_date IS NULL, target_date";
    return db.with_conn([](db::Connection& conn) { return db::query_json(conn, sql, kGoalRows); });
}

Result<models::FinancialGoal> upsert_financial_goal(db::Db& db,
                                                    const ipc::PayloadArgs<models::FinancialGoalUpsert>& args) {
    // Every field is stored as sent, the target date too: the page sends a picked day or none.
    return db.with_conn(
        [&](db::Connection& conn) { return db::upsert_read_back(conn, args.payload, clock::now_iso(), kGoalRows); });
}

Result<void> delete_financial_goal(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<models::FinancialGoal>(db, args.id);
}

void register_commands(ipc::CommandTable& table) {
    table.add("list_financial_transactions", &list_financial_transactions);
    table.add("upsert_financial_transaction", &upsert_financial_transaction);
    table.add("delete_financial_transaction", &delete_financial_transaction);
    table.add("bulk_insert_financial_transactions", &bulk_insert_financial_transactions);
    table.add("list_financial_goals", &list_financial_goals);
    table.add("upsert_financial_goal", &upsert_financial_goal);
    table.add("delete_financial_goal", &delete_financial_goal);
}

}  // namespace fennmoor::commands::finance
