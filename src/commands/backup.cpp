#include "commands/backup.hpp"

#include "clock.hpp"
#include "commands/folder_copy.hpp"
#include "db/app_dir.hpp"
#include "db/backup_copy.hpp"
#include "db/meta.hpp"
#include "text/utf8.hpp"

namespace fennmoor::commands::backup {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBackupFolderKey = "backup_folder";

// A backup inside the data directory would be copied into every later backup of it, and would go
// with the data directory when that is lost.
Result<void> check_outside(const fs::path& target, const fs::path& data_dir) {
    std::error_code ec;
    const auto resolved_target = fs::weakly_canonical(target, ec);
    if (ec) return std::unexpected(AppError::io(ec));
    const auto resolved_dir = fs::weakly_canonical(data_dir, ec);
    if (ec) return std::unexpected(AppError::io(ec));
    const auto relative = resolved_target.lexically_relative(resolved_dir);
    if (!relative.empty() && *relative.begin() != "..") {
        return std::unexpected(AppError::other("backup target is inside the data directory: " + target.string()));
    }
    return {};
}

Result<fs::path> chosen_target(db::Db& db, std::optional<std::string> folder) {
    auto stored = db.with_conn([](db::Connection& conn) { return get_backup_folder_impl(conn); });
    if (!stored) return std::unexpected(std::move(stored.error()));
    std::optional<std::string> target = folder ? std::move(folder) : std::move(*stored);
    // An empty folder names no place the user picked; a relative one would land wherever the
    // process happens to run.
    if (!target || target->empty()) {
        return std::unexpected(AppError::other("no backup folder specified — pick a folder from Settings"));
    }
    if (!fs::path(*target).is_absolute()) {
        return std::unexpected(AppError::other("backup target is not an absolute path: " + *target));
    }
    // The system reads a path only up to its first NUL: "<data dir>\0x" would pass the check
    // below as a sibling and then write into the data directory itself.
    if (target->find('\0') != std::string::npos) {
        return std::unexpected(AppError::io(std::make_error_code(std::errc::no_such_file_or_directory)));
    }
    return fs::path(*target);
}

}  // namespace

Result<std::optional<std::string>> get_backup_folder_impl(const db::Connection& conn) {
    return db::get_meta(conn, kBackupFolderKey);
}

Result<std::optional<std::string>> get_backup_folder(db::Db& db) {
    return db.with_conn([](db::Connection& conn) { return get_backup_folder_impl(conn); });
}

Result<void> set_backup_folder(db::Db& db, std::string folder) {
    return db.with_conn([&](db::Connection& conn) { return db::set_meta(conn, kBackupFolderKey, folder); });
}

Result<models::BackupResult> run_backup(App& app, db::Db& db, std::optional<std::string> folder) {
    auto target = chosen_target(db, std::move(folder));
    if (!target) return std::unexpected(std::move(target.error()));
    auto data_dir = db::resolve_app_dir(app);
    if (!data_dir) return std::unexpected(std::move(data_dir.error()));
    auto attachments = db::attachments_dir(*data_dir);
    if (!attachments) return std::unexpected(std::move(attachments.error()));
    if (auto outside = check_outside(*target, *data_dir); !outside) return std::unexpected(std::move(outside.error()));

    std::error_code ec;
    const auto status = fs::status(*target, ec);
    if (ec || !fs::exists(status)) {
        fs::create_directories(*target, ec);
        if (ec) return std::unexpected(AppError::io(ec));
    } else if (!fs::is_directory(status)) {
        return std::unexpected(AppError::other("backup target is not a directory: " + target->string()));
    }

    const auto stamp = clock::format_local(clock::now(), "%Y-%m-%d-%H%M");
    const auto db_copy = *target / ("fennmoor-" + stamp + ".db");
    // The online backup reads through the connection, so it runs under the lock; it copies what
    // is committed, the write-ahead log included, without waiting for readers to let a checkpoint
    // through.
    auto copied = db.with_conn([&](db::Connection& conn) -> Result<void> {
        if (auto stored = db::set_meta(conn, kBackupFolderKey, text::lossy_utf8(target->string())); !stored) {
            return stored;
        }
        return db::copy_database(conn, db_copy);
    });
    if (!copied) return std::unexpected(std::move(copied.error()));

    const auto size = fs::file_size(db_copy, ec);
    if (ec) return std::unexpected(AppError::io(ec));

    const auto attachments_copy = *target / ("attachments-" + stamp);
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
    table.add("set_backup_folder", &set_backup_folder, {"folder"});
    table.add("run_backup", &run_backup, {"folder"});
}

}  // namespace fennmoor::commands::backup
