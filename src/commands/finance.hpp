#pragma once
// Money and equipment, one command set: transactions and goals (finance.cpp), the year-to-date
// overview (finance_overview.cpp), the tractor log (tractor.cpp) and the barter log (barter.cpp).
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "db/handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/finance.hpp"

namespace fennmoor::commands::finance {

// A date a command accepts: "YYYY-MM-DD" naming a real day, else "invalid date '<text>'".
Result<void> check_date(const std::string& text);

FENNMOOR_ARGS(ListFinancialTransactionsArgs,
    (std::string, start),
    (std::string, end),
    (std::optional<std::string>, category));
Result<ipc::Encoded<std::vector<models::FinancialTransaction>>> list_financial_transactions(
    db::Db& db, const ListFinancialTransactionsArgs& args);
Result<models::FinancialTransaction> upsert_financial_transaction(
    db::Db& db, const ipc::PayloadArgs<models::FinancialTransactionUpsert>& args);
Result<void> delete_financial_transaction(db::Db& db, const ipc::IdArgs& args);
FENNMOOR_ARGS(BulkInsertFinancialTransactionsArgs, (std::vector<models::FinancialTransactionUpsert>, items));
// Every item is checked before any is written; all are written in one transaction or none is.
Result<std::int64_t> bulk_insert_financial_transactions(db::Db& db, BulkInsertFinancialTransactionsArgs args);

Result<models::YtdOverview> get_ytd_overview(db::Db& db, const ipc::YearArgs& args);
Result<models::YtdOverview> ytd_overview_impl(const db::Connection& conn, std::int64_t year);
// The year's money in and out, as the overview gives them.
Result<std::tuple<double, double>> ytd_totals_impl(const db::Connection& conn, std::int64_t year);

Result<ipc::Encoded<std::vector<models::FinancialGoal>>> list_financial_goals(db::Db& db);
Result<models::FinancialGoal> upsert_financial_goal(db::Db& db,
                                                    const ipc::PayloadArgs<models::FinancialGoalUpsert>& args);
Result<void> delete_financial_goal(db::Db& db, const ipc::IdArgs& args);

Result<ipc::Encoded<std::vector<models::TractorSession>>> list_tractor_sessions(db::Db& db);
Result<models::TractorSession> upsert_tractor_session(db::Db& db,
                                                      const ipc::PayloadArgs<models::TractorSessionUpsert>& args);
Result<void> delete_tractor_session(db::Db& db, const ipc::IdArgs& args);
Result<ipc::Encoded<std::vector<models::TractorService>>> list_tractor_service(db::Db& db);
Result<models::TractorService> upsert_tractor_service(db::Db& db,
                                                      const ipc::PayloadArgs<models::TractorServiceUpsert>& args);
Result<void> delete_tractor_service(db::Db& db, const ipc::IdArgs& args);
Result<models::TractorStatus> get_tractor_status(db::Db& db);
Result<models::TractorStatus> tractor_status_impl(const db::Connection& conn);

Result<ipc::Encoded<std::vector<models::BarterExchange>>> list_barter_exchanges(db::Db& db);
Result<models::BarterExchange> upsert_barter_exchange(db::Db& db,
                                                      const ipc::PayloadArgs<models::BarterExchangeUpsert>& args);
Result<void> delete_barter_exchange(db::Db& db, const ipc::IdArgs& args);

// Each file registers its own commands: transactions and goals, the overview, the tractor log,
// the barter log.
void register_commands(ipc::CommandTable& table);
void register_overview_commands(ipc::CommandTable& table);
void register_tractor_commands(ipc::CommandTable& table);
void register_barter_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::finance
