/*
 * Declares the commands that keep garlic records and sum them up by variety, and the list read for
 * callers that already hold a connection.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "db/handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/garden.hpp"

namespace fennmoor::commands::garlic {

Result<ipc::Encoded<std::vector<models::GarlicRecord>>> list_garlic_records(db::Db& db);
Result<models::GarlicRecord> upsert_garlic_record(db::Db& db, const ipc::PayloadArgs<models::GarlicRecordUpsert>& args);
Result<void> delete_garlic_record(db::Db& db, const ipc::IdArgs& args);
// Largest total harvest first; varieties with equal totals stay in byte order.
Result<std::vector<models::GarlicVarietySummary>> garlic_variety_summaries(db::Db& db);

// Newest year first, then variety in byte order.
Result<ipc::Encoded<std::vector<models::GarlicRecord>>> list_garlic_records_impl(const db::Connection& conn);

void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::garlic
