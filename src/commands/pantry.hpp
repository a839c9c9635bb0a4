#pragma once
#include <chrono>
#include <cstdint>
#include <vector>

#include "db/handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/household.hpp"

namespace fennmoor::commands::pantry {

Result<ipc::Encoded<std::vector<models::PantryItem>>> list_pantry_items(db::Db& db);
Result<models::PantryItem> upsert_pantry_item(db::Db& db, const ipc::PayloadArgs<models::PantryItemUpsert>& args);
Result<void> delete_pantry_item(db::Db& db, const ipc::IdArgs& args);

// Lowers the item's quantity by `amount`, never below 0; an id with no item changes nothing.
// Runs on a connection its caller has locked, inside the caller's transaction.
Result<void> decrement_impl(const db::Connection& conn, std::int64_t id, double amount);

void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::pantry
