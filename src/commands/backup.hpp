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

// Copies the tree under `source` into `destination`, sub-folders included, regular files only
// (symbolic links, devices, sockets and pipes are skipped); gives the number of files copied.
// A missing source copies nothing and creates nothing. What was copied before a failure stays.
Result<std::uint64_t> copy_dir_all(const std::filesystem::path& source, const std::filesystem::path& destination);

Result<std::optional<std::string>> get_backup_folder(db::Db& db);
Result<void> set_backup_folder(db::Db& db, std::string folder);
// Copies the database (one consistent snapshot) to <folder>/fennmoor-<local date and time>.db and
// the attachments to <folder>/attachments-<local date and time>/; none: the stored folder, which
// a backup with a folder makes the stored one.
Result<models::BackupResult> run_backup(App& app, db::Db& db, std::optional<std::string> folder);

void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::backup
