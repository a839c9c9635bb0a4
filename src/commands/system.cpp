#include "commands/system.hpp"

#include "app_dir.hpp"
#include "db/app_dir.hpp"
#include "db/meta.hpp"
#include "text/utf8.hpp"

namespace fennmoor::commands::system {

Result<models::AppInfo> get_app_info(App& app, db::Db& db) {
    // The attachments folder is resolved with the data directory it lies in (attachments_dir
    // checks both), and the database file lies beside it.
    auto attachments = attachments_dir(app);
    if (!attachments) return forward_error(attachments);
    auto db_path = *attachments;
    db_path.replace_filename(db::kDatabaseFileName);
    std::error_code ec;
    const auto size = std::filesystem::file_size(db_path, ec);

    models::AppInfo info{.app_version = {},
                         .schema_version = 0,
                         .db_path = text::lossy_utf8(db_path.native()),
                         .attachments_dir = text::lossy_utf8(attachments->native()),
                         .db_size_bytes = ec ? 0 : static_cast<std::uint64_t>(size)};
    auto versions = db.with_conn([&](db::Connection& conn) -> Result<void> {
        auto version = db::get_meta(conn, "app_version");
        if (!version) return forward_error(version);
        if (!*version) return std::unexpected(db::no_rows_error());
        info.app_version = std::move(**version);

        // A missing or unreadable history reads as schema version 0, never as an error.
        if (auto max = conn.prepare("SELECT MAX(version) FROM refinery_schema_history")) {
            if (auto has = max->step(); has && *has) {
                if (auto v = max->get<std::int32_t>(0)) info.schema_version = *v;
            }
        }
        return {};
    });
    if (!versions) return forward_error(versions);
    return info;
}

void register_commands(ipc::CommandTable& table) { table.add("get_app_info", &get_app_info); }

}  // namespace fennmoor::commands::system
