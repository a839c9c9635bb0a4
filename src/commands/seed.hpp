/*
 * Commands to list, save and delete seed packets; a packet they return carries its age and its
 * stale and low flags, worked out as its row is read.
 */
#pragma once
#include <chrono>
#include <cstdint>
#include <vector>

#include "db/handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/garden.hpp"

namespace fennmoor::commands::seed {

Result<ipc::Encoded<std::vector<models::SeedPacket>>> list_seed_inventory(db::Db& db);
Result<models::SeedPacket> upsert_seed_packet(db::Db& db, const ipc::PayloadArgs<models::SeedPacketUpsert>& args);
Result<void> delete_seed_packet(db::Db& db, const ipc::IdArgs& args);

void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::seed
