#include "backup/backup.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "backup/backup_copy.hpp"
#include "backup/folder_copy.hpp"
#include "clock.hpp"
#include "db/app_dir.hpp"
#include "db/meta.hpp"
#include "folders/target_folder.hpp"
#include "text/utf8.hpp"

namespace fennmoor::commands::backup {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBackupFolderKey = "backup_folder";

struct BackupNames {
    fs::path database;
    fs::path attachments;
};

// The first free names of a backup stamped `stamp`: fennmoor-<stamp>.db with attachments-<stamp>,
// then fennmoor-<stamp>-2.db with attachments-<stamp>-2, and so on. The attachments folder is the
// claim: it is made here, and mkdir fails when the name is taken, so two backups in the same
// minute, of this instance or of another, never take the same names and none replaces an
// earlier one. A name whose database copy is there without its folder is passed over too.
Result<BackupNames> claim_names(const fs::path& target, const std::string& stamp) {
    for (int n = 1;; ++n) {
        const std::string suffix = n == 1 ? "" : "-" + std::to_string(n);
        BackupNames names{target / ("fennmoor-" + stamp + suffix + ".db"), target / ("attachments-" + stamp + suffix)};
        if (::mkdir(names.attachments.c_str(), 0777) != 0) {
            if (errno == EEXIST) continue;
            return std::unexpected(AppError::io(std::error_code(errno, std::system_category())));
        }
        // A name that is not there sets the error code too, with the type not_found.
        std::error_code ec;
        const auto database = fs::symlink_status(names.database, ec);
        if (database.type() == fs::file_type::not_found) return names;
        std::error_code ignored;
        fs::remove(names.attachments, ignored);  // made just now, empty
        if (ec) return std::unexpected(AppError::io(ec));
    }
}

Result<std::string> chosen_target(db::Db& db, std::optional<std::string> folder) {
    auto stored = db.with_conn([](db::Connection& conn) { return get_backup_folder_impl(conn); });
    if (!stored) return std::unexpected(std::move(stored.error()));
    std::optional<std::string> target = folder ? std::move(folder) : std::move(*stored);
    // An empty folder names no place the user picked.
    if (!target || target->empty()) {
        return std::unexpected(AppError::other("no backup folder specified — pick a folder from Settings"));
    }
    return std::move(*target);
}

}  // namespace

Result<std::optional<std::string>> get_backup_folder_impl(const db::Connection& conn) {
    return db::get_meta(conn, kBackupFolderKey);
}

Result<std::optional<std::string>> get_backup_folder(db::Db& db) {
    return db.with_conn([](db::Connection& conn) { return get_backup_folder_impl(conn); });
}

Result<void> set_backup_folder(db::Db& db, const SetBackupFolderArgs& args) {
    return db.with_conn([&](db::Connection& conn) { return db::set_meta(conn, kBackupFolderKey, args.folder); });
}

Result<models::BackupResult> run_backup(App& app, db::Db& db, const RunBackupArgs& args) {
    auto chosen = chosen_target(db, std::move(args.folder));
    if (!chosen) return std::unexpected(std::move(chosen.error()));
    auto data_dir = db::resolve_app_dir(app);
    if (!data_dir) return std::unexpected(std::move(data_dir.error()));
    auto attachments = db::attachments_dir(*data_dir);
    if (!attachments) return std::unexpected(std::move(attachments.error()));
    auto target = folders::checked_target_folder("backup target", *chosen, *data_dir);
    if (!target) return std::unexpected(std::move(target.error()));

    std::error_code ec;
    const auto status = fs::status(*target, ec);
    if (ec || !fs::exists(status)) {
        fs::create_directories(*target, ec);
        if (ec) return std::unexpected(AppError::io(ec));
    } else if (!fs::is_directory(status)) {
        return std::unexpected(AppError::other("backup target is not a directory: " + shown_value(target->string())));
    }

    auto names = claim_names(*target, clock::format_local(clock::now(), "%Y-%m-%d-%H%M"));
    if (!names) return std::unexpected(std::move(names.error()));
    const auto& [db_copy, attachments_copy] = *names;
    // The online backup reads through the connection, so it runs under the lock; it copies what
    // is committed, the write-ahead log included, without waiting for readers to let a checkpoint
    // through.
    auto copied = db.with_conn([&](db::Connection& conn) -> Result<void> {
        if (auto stored = db::set_meta(conn, kBackupFolderKey, text::lossy_utf8(target->string())); !stored) {
            return stored;
        }
        return db::copy_database(conn, db_copy);
    });
    if (!copied) {
        // Nothing was written under the names: they are free again.
        fs::remove(attachments_copy, ec);
        return std::unexpected(std::move(copied.error()));
    }

    const auto size = fs::file_size(db_copy, ec);
    if (ec) return std::unexpected(AppError::io(ec));

    auto files = copy_dir_all(*attachments, attachments_copy);
    if (!files) return std::unexpected(std::move(files.error()));

    return models::BackupResult{
        .backup_path = text::lossy_utf8(db_copy.string()),
        .attachments_backup_path =
            *files == 0 ? std::nullopt : std::optional<std::string>(text::lossy_utf8(attachments_copy.string())),
        .db_size_bytes = static_cast<std::uint64_t>(size),
        .attachments_copied = *files,
        .timestamp = clock::now_iso()};
}

void register_commands(ipc::CommandTable& table) {
    table.add("get_backup_folder", &get_backup_folder);
    table.add("set_backup_folder", &set_backup_folder);
    table.add("run_backup", &run_backup);
}

}  // namespace fennmoor::commands::backup
