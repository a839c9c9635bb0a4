#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "db/handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/settings.hpp"

namespace fennmoor::commands::farm_profile {

Result<models::FarmProfile> get_profile_impl(const db::Connection& conn);
// Writes the given labels one statement at a time: a failure leaves the labels before it written.
Result<models::FarmProfile> update_profile_impl(const db::Connection& conn, const models::FarmProfileUpdate& payload);

Result<models::FarmProfile> get_farm_profile(db::Db& db);
Result<models::FarmProfile> update_farm_profile(db::Db& db, const ipc::PayloadArgs<models::FarmProfileUpdate>& args);

void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::farm_profile
