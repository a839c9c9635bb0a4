#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "db/handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/household.hpp"

namespace fennmoor::commands::freezer {

Result<ipc::Encoded<std::vector<models::FreezerItem>>> list_freezer_items(db::Db& db);
Result<ipc::Encoded<models::FreezerSummary>> get_freezer_summary(db::Db& db);
Result<models::FreezerItem> upsert_freezer_item(db::Db& db, const ipc::PayloadArgs<models::FreezerItemUpsert>& args);
Result<void> delete_freezer_item(db::Db& db, const ipc::IdArgs& args);
FENNMOOR_ARGS(SetFreezerCapacityArgs, (double, capacity_lbs));
Result<void> set_freezer_capacity(db::Db& db, const SetFreezerCapacityArgs& args);

Result<ipc::Encoded<models::FreezerSummary>> summary_impl(const db::Connection& conn);
// Refuses the write just made when the summary would then fail on it: a total weight that is not
// finite, a package total beyond 64 bits. A summary that fails for another reason (an item's own
// weight that is not finite, a column of the wrong type) says so itself when it is read.
Result<void> check_summary(const db::Connection& conn);
// Refuses a negative or non-finite capacity, else stores it as its plain decimal text.
Result<void> set_capacity_impl(const db::Connection& conn, double capacity_lbs);

// The stored capacity text as a number: none unless the whole text is one finite decimal number.
std::optional<double> read_capacity(std::string_view stored);

// Takes `pounds` off the item's weight and, for any quantity above 0, one package, neither below 0;
// an id with no item changes nothing. Runs on a connection its caller has locked, inside the
// caller's transaction.
Result<void> deduct_impl(const db::Connection& conn, std::int64_t id, double pounds, const std::string& now);

// "old" from 12 months, "caution" from 9, else none.
std::optional<std::string> warning_for_age(std::optional<double> age_months);

void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::freezer
