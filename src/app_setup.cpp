#include "app.hpp"

#include "attachments/leftover_files.hpp"
#include "db/app_dir.hpp"
#include "db/open.hpp"
#include "log/logging.hpp"

namespace fennmoor {

std::expected<void, std::string> setup(App& app) {
    auto fail = [](const std::string& message) { return std::unexpected(kSetupFailurePrefix + message); };

    auto dir = db::resolve_app_dir(app);
    if (!dir) return fail(dir.error().message());

    std::error_code ec;
    const auto logs = *dir / "logs";
    std::filesystem::create_directories(logs, ec);
    if (ec) return fail(os_error_text(ec));  // the system's message alone, without "io error: "

    // The appender's own failure is fatal with its own text, not the setup prefix.
    if (auto r = logging::init_tracing(logs); !r) return std::unexpected(r.error().message());

    logging::info("starting Zarvik's Fennmoor App",
                  {logging::text("version", kVersion), logging::display("data_dir", dir->string())});

    auto db = db::init(app);
    if (!db) return fail(db.error().message());
    app.db = std::move(*db);

    // Leftovers of an upload that a killed process never finished. Failing to sweep them costs
    // only disk space, so it does not stop the start.
    {
        const auto folder = *dir / "attachments";
        auto removed = app.db->with_conn([&](db::Connection& conn) { return attachments::remove_leftover_files(conn, folder); });
        if (!removed) logging::info("could not remove leftover attachment files", {logging::text("error", removed.error().message())});
        else if (*removed > 0) logging::info("removed leftover attachment files", {logging::display("count", std::to_string(*removed))});
    }
    return {};
}

}  // namespace fennmoor
