#pragma once
// Records and payloads of money and equipment: transactions and their year-to-date overview,
// financial goals, the tractor's sessions, services and status, and the barter log. Field order
// is the order on the command interface and, for the stored records, the column order of their
// SELECTs.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/columns.hpp"
#include "ipc/record.hpp"

namespace fennmoor::models {

// The amount is never negative; `direction` ("in" or "out") says which way the money went.
FENNMOOR_TABLE(FinancialTransaction, FinancialTransactionUpsert,
    (std::int64_t, id, key),
    (std::string, date),
    (double, amount),
    (std::string, category),
    (std::string, description),
    (std::string, payment_method),
    (std::string, direction),
    (std::string, notes),
    (std::string, created_at, read),
    (std::string, updated_at, read));
constexpr db::Columns columns_of(const FinancialTransaction*) {
    return {.table = "financial_transactions", .stamps = db::Stamps::Both};
}

FENNMOOR_RECORD(MonthlyCategoryTotal,
    (std::int64_t, year),
    (std::int64_t, month),
    (std::string, category),
    (double, total));

FENNMOOR_RECORD(TopExpense,
    (std::int64_t, id),
    (std::string, date),
    (std::string, category),
    (std::string, description),
    (double, amount));

// Travels as a two-element array: [category, total].
using CategoryTotal = std::pair<std::string, double>;

FENNMOOR_RECORD(YtdOverview,
    (std::int64_t, year),
    (double, total_in),
    (double, total_out),
    (std::vector<MonthlyCategoryTotal>, by_month_category),
    (std::vector<CategoryTotal>, category_totals),
    (std::vector<TopExpense>, top_expenses_this_month));

// progress_percent is derived on every read, never stored.
FENNMOOR_TABLE(FinancialGoal, FinancialGoalUpsert,
    (std::int64_t, id, key),
    (std::string, name),
    (std::string, category),
    (std::string, kind),
    (double, target_amount),
    (std::optional<std::string>, target_date),
    (double, progress_amount),
    (std::string, notes),
    (std::string, created_at, read),
    (std::string, updated_at, read),
    (double, progress_percent, derived));
constexpr db::Columns columns_of(const FinancialGoal*) {
    return {.table = "financial_goals", .stamps = db::Stamps::Both};
}

// hours_run is derived on every read from the two meter readings.
FENNMOOR_TABLE(TractorSession, TractorSessionUpsert,
    (std::int64_t, id, key),
    (std::string, date),
    (double, hours_start),
    (double, hours_end),
    (std::string, activity),
    (double, fuel_added_gal),
    (std::string, implements_used),
    (std::string, notes),
    (double, hours_run, derived),
    (std::string, created_at, read),
    (std::string, updated_at, read));
constexpr db::Columns columns_of(const TractorSession*) {
    return {.table = "tractor_sessions", .stamps = db::Stamps::Both};
}

FENNMOOR_TABLE(TractorService, TractorServiceUpsert,
    (std::int64_t, id, key),
    (std::string, date),
    (double, hours_at_service),
    (std::string, service_type),
    (std::string, parts),
    (double, cost),
    (std::string, notes),
    (std::string, created_at, read),
    (std::string, updated_at, read));
constexpr db::Columns columns_of(const TractorService*) {
    return {.table = "tractor_service", .stamps = db::Stamps::Both};
}

FENNMOOR_RECORD(TractorStatus,
    (double, current_hours),
    (std::int64_t, total_sessions),
    (double, total_fuel_gal),
    (double, total_service_cost),
    (std::optional<double>, next_service_hours),
    (std::optional<double>, hours_until_next_service),
    (std::optional<double>, last_service_hours),
    (std::optional<std::string>, last_service_type));

// Quantities and values are free text: nothing of a swap is priced or summed.
FENNMOOR_TABLE(BarterExchange, BarterExchangeUpsert,
    (std::int64_t, id, key),
    (std::string, date),
    (std::string, counterparty),
    (std::string, given_item),
    (std::string, given_quantity),
    (std::string, received_item),
    (std::string, received_value),
    (std::string, notes),
    (std::string, created_at, read),
    (std::string, updated_at, read));
constexpr db::Columns columns_of(const BarterExchange*) {
    return {.table = "barter_exchanges", .stamps = db::Stamps::Both};
}

}  // namespace fennmoor::models
