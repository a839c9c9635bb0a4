#include "backup/backup.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "app_dir.hpp"
#include "backup/backup_copy.hpp"
#include "backup/folder_copy.hpp"
#include "clock.hpp"
#include "db/app_dir.hpp"
#include "db/meta.hpp"
#include "folders/sync.hpp"
#include "folders/target_folder.hpp"
#include "folders/temporaries.hpp"
#include "text/utf8.hpp"

namespace fennmoor::commands::backup {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBackupFolderKey = "backup_folder";

struct BackupNames {
    fs::path database;
    fs::path attachments;
};

BackupNames names_of(const fs::path& target, const std::string& stamp, int n) {
    const std::string suffix = n == 1 ? "" : "-" + std::to_string(n);
    return {target / ("fennmoor-" + stamp + suffix + ".db"), target / ("attachments-" + stamp + suffix)};
}

Result<bool> is_taken(const fs::path& name) {
    // A name that is not there sets the error code too, with the type not_found.
    std::error_code ec;
    const auto status = fs::symlink_status(name, ec);
    if (status.type() == fs::file_type::not_found) return false;
    if (ec) return std::unexpected(AppError::io(ec));
    return true;
}

// Renames without replacing anything: EEXIST when `to` is taken (or ENOTEMPTY, for a folder, on
// a file system that cannot promise it; there only the look just before guards a file's name).
int rename_into_free_name(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool taken_error(int error) { return error == EEXIST || error == ENOTEMPTY; }

// Gives the finished copies their names: the first of "<stamp>", "<stamp>-2", ... of which neither
// the database copy nor the attachments folder is there, so that a backup in the same minute as
// an earlier one, of this instance or of another, replaces nothing. The folder takes its name
// first and the database copy last, each made durable, so a database copy under its final name
// always has its whole folder beside it (a folder left without its copy by a kill is removed by the
// next backup, as the lock file names it); a name that another backup takes in between is passed over.
Result<BackupNames> publish(const folders::Temporaries& temporaries, const fs::path& target, const std::string& stamp,
                            const fs::path& database, const fs::path& attachments) {
    for (int n = 1;; ++n) {
        auto names = names_of(target, stamp, n);
        auto database_taken = is_taken(names.database);
        if (!database_taken) return forward_error(database_taken);
        auto attachments_taken = is_taken(names.attachments);
        if (!attachments_taken) return forward_error(attachments_taken);
        if (*database_taken || *attachments_taken) continue;

        if (auto noted = temporaries.note_published_folder(names.attachments.filename().string()); !noted) {
            return forward_error(noted);
        }

        if (const int error = rename_into_free_name(attachments, names.attachments); error != 0) {
            if (taken_error(error)) continue;
            return std::unexpected(AppError::os(error));
        }
        // Back under its temporary name when the database copy cannot follow, so that no folder
        // stands for a backup without its database copy; the caller removes it.
        const auto undo = [&] { ::rename(names.attachments.c_str(), attachments.c_str()); };
        if (auto synced = folders::sync_folder(target); !synced) {
            undo();
            return forward_error(synced);
        }
        if (const int error = rename_into_free_name(database, names.database); error != 0) {
            undo();
            if (taken_error(error)) continue;
            return std::unexpected(AppError::os(error));
        }
        if (auto synced = folders::sync_folder(target); !synced) return forward_error(synced);
        return names;
    }
}

// The copies under their temporary names, removed unless published.
class Unfinished {
public:
    Unfinished(fs::path database, fs::path attachments)
        : database_(std::move(database)), attachments_(std::move(attachments)) {}
    Unfinished(const Unfinished&) = delete;
    Unfinished& operator=(const Unfinished&) = delete;
    ~Unfinished() {
        if (done_) return;
        std::error_code ignored;
        fs::remove(database_, ignored);
        fs::remove_all(attachments_, ignored);
    }
    const fs::path& database() const { return database_; }
    const fs::path& attachments() const { return attachments_; }
    void published() { done_ = true; }

private:
    fs::path database_;
    fs::path attachments_;
    bool done_ = false;
};

Result<std::string> chosen_target(db::Db& db, std::optional<std::string> folder) {
    auto stored = db.with_conn([](db::Connection& conn) { return get_backup_folder_impl(conn); });
    if (!stored) return forward_error(stored);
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
    auto chosen = chosen_target(db, args.folder);
    if (!chosen) return forward_error(chosen);
    auto data_dir = resolve_app_dir(app);
    if (!data_dir) return forward_error(data_dir);
    auto attachments = db::attachments_dir(*data_dir);
    if (!attachments) return forward_error(attachments);
    auto target = folders::checked_target_folder("backup target", *chosen, *data_dir);
    if (!target) return forward_error(target);

    std::error_code ec;
    const auto status = fs::status(*target, ec);
    if (ec || !fs::exists(status)) {
        fs::create_directories(*target, ec);
        if (ec) return std::unexpected(AppError::io(ec));
    } else if (!fs::is_directory(status)) {
        return std::unexpected(AppError::other("backup target is not a directory: " + shown_value(target->string())));
    }

    (void)folders::remove_abandoned_temporaries(*target);
    auto temporaries = folders::Temporaries::claim(*target);
    if (!temporaries) return forward_error(temporaries);
    const std::string stamp = clock::format_local(clock::now(), "%Y-%m-%d-%H%M");
    Unfinished copies(temporaries->name_for("fennmoor-" + stamp + ".db"),
                      temporaries->name_for("attachments-" + stamp));
    // Made even when there is nothing to copy into it: every backup has its folder.
    if (::mkdir(copies.attachments().c_str(), 0777) != 0) return std::unexpected(AppError::os(errno));
    // The online backup reads through the connection, so it runs under the lock; it copies what
    // is committed, the write-ahead log included, without waiting for readers to let a checkpoint
    // through.
    auto copied = db.with_conn([&](db::Connection& conn) -> Result<void> {
        if (auto stored = db::set_meta(conn, kBackupFolderKey, text::lossy_utf8(target->string())); !stored) {
            return stored;
        }
        return db::copy_database(conn, copies.database());
    });
    if (!copied) return forward_error(copied);

    const auto size = fs::file_size(copies.database(), ec);
    if (ec) return std::unexpected(AppError::io(ec));

    auto files = copy_dir_all(*attachments, copies.attachments());
    if (!files) return forward_error(files);
    // Every copied file and folder on disk before any name says the backup is whole.
    auto synced =
        *files == 0 ? folders::sync_folder(copies.attachments()) : folders::sync_file_system(copies.attachments());
    if (!synced) return forward_error(synced);

    auto names = publish(*temporaries, *target, stamp, copies.database(), copies.attachments());
    if (!names) return forward_error(names);
    copies.published();
    const auto& [db_copy, attachments_copy] = *names;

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
