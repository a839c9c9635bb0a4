#pragma once
// One builder for each table's payload, as its upsert command takes it: every field of the payload
// in declaration order, with plain defaults, and `fields` laid over them. A field added to a table
// is one line here; a name in `fields` that the payload lacks fails the test (a misspelt field
// would otherwise be sent beside its default and ignored). References (crop_id, planting_id, …)
// default to null, which their commands refuse, so a test names them. A payload malformed on
// purpose is made in its own test, on top of a builder where it can be.
#include <string>

#include "ipc/json.hpp"

namespace fennmoor::testing {

ipc::Json bed_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json crop_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json planting_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json harvest_event_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json seed_packet_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json garlic_record_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json journal_entry_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json pantry_item_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json freezer_item_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json meal_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json meal_ingredient_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json financial_transaction_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json financial_goal_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json tractor_session_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json tractor_service_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json barter_exchange_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json maintenance_task_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json annual_goal_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json seasonal_task_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json annual_maintenance_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json maintenance_project_payload(const ipc::Json& fields = ipc::Json::object());
ipc::Json maintenance_material_payload(const ipc::Json& fields = ipc::Json::object());

// The payload's members as the array form of the command interface, in declaration order.
ipc::Json positional(const ipc::Json& payload);

// The JSON text of the arguments {"payload": payload}.
std::string payload_args(const ipc::Json& payload);

}  // namespace fennmoor::testing
