/*
 * Declares the command that returns the application's info and the function that registers this
 * namespace's commands.
 */
#pragma once
#include "app_handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/system.hpp"

namespace fennmoor::commands::system {

Result<models::AppInfo> get_app_info(App& app, db::Db& db);

void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::system
