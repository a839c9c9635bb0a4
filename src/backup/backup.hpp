#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app_handle.hpp"
#include "db/handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/backup.hpp"

namespace fennmoor::commands::backup {

Result<std::optional<std::string>> get_backup_folder_impl(const db::Connection& conn);

Result<std::optional<std::string>> get_backup_folder(db::Db& db);
FENNMOOR_ARGS(SetBackupFolderArgs, (std::string, folder));
Result<void> set_backup_folder(db::Db& db, const SetBackupFolderArgs& args);
FENNMOOR_ARGS(RunBackupArgs, (std::optional<std::string>, folder));
// Copies the database (one consistent snapshot) to <folder>/fennmoor-<local date and time>.db and
// the attachments to <folder>/attachments-<local date and time>/, or, when an earlier backup of
// the same minute has those names, to the first free ones of "-2", "-3", ...; none: the stored
// folder, which a backup with a folder makes the stored one. Both are written under temporary
// names and take their own only when both are whole, the database copy last: a database copy
// under its name is a whole backup. What unfinished backups and exports left in the folder goes first.
Result<models::BackupResult> run_backup(App& app, db::Db& db, const RunBackupArgs& args);

void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::backup
