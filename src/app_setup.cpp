#include "app.hpp"

#include <malloc.h>

#include "app_dir.hpp"
#include "attachments/leftover_files.hpp"
#include "db/open.hpp"
#include "log/logging.hpp"
#include "search/sql_functions.hpp"

namespace fennmoor {
namespace {

// A hundred-year farm's longest lists answer in replies of tens of megabytes, and SQLite sorts
// them in buffers as large. glibc maps every block above 32 MiB afresh and unmaps it when freed,
// so each such call faulted in every page of its reply and its sort again: the whole task list
// took twice as long. Blocks up to this size come from the heap, and a freed one stays there
// for the next call instead of going back to the system.
constexpr int kHeapBlockLimit = 128 << 20;

void keep_large_blocks_in_the_heap() {
    ::mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
    ::mallopt(M_TRIM_THRESHOLD, kHeapBlockLimit);
}

}  // namespace

std::expected<void, std::string> setup(App& app) {
    keep_large_blocks_in_the_heap();
    auto fail = [](const std::string& message) { return std::unexpected(kSetupFailurePrefix + message); };

    auto dir = resolve_app_dir(app);
    if (!dir) return fail(dir.error().message());

    std::error_code ec;
    const auto logs = *dir / "logs";
    std::filesystem::create_directories(logs, ec);
    if (ec) return fail(os_error_text(ec));  // the system's message alone, without "io error: "

    // The appender's own failure is fatal with its own text, not the setup prefix.
    if (auto r = logging::init_tracing(logs); !r) return std::unexpected(r.error().message());

    logging::info("starting Zarvik's Fennmoor App",
                  {logging::text("version", kVersion), logging::display("data_dir", dir->string())});

    auto file = database_file(app);
    if (!file) return fail(file.error().message());
    auto db = db::init(*file);
    if (!db) return fail(db.error().message());
    if (auto r = (*db)->with_conn(search::register_sql_functions); !r) return fail(r.error().message());
    app.db = std::move(*db);

    // Leftovers of an upload that a killed process never finished. Failing to sweep them costs
    // only disk space, so it does not stop the start.
    {
        const auto folder = *dir / "attachments";
        auto removed =
            app.db->with_conn([&](db::Connection& conn) { return attachments::remove_leftover_files(conn, folder); });
        if (!removed)
            logging::info("could not remove leftover attachment files",
                          {logging::text("error", removed.error().message())});
        else if (*removed > 0)
            logging::info("removed leftover attachment files", {logging::display("count", std::to_string(*removed))});
    }
    return {};
}

}  // namespace fennmoor
