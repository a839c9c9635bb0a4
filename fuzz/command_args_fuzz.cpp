// The dispatcher's argument reading with every registered command, on an app set up on a
// temporary data directory. One input is one or more calls separated by the byte 0x1E; a call is
// a command's name, a line feed, then its body text. Every input starts from the database as the
// setup step left it (restored from a snapshot) with empty file folders, so a long run stays
// bounded and a failure replays from its input alone.
#include <sqlite3.h>
#include <vips/vips.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app.hpp"
#include "clock.hpp"
#include "ipc/json.hpp"
#include "pinned_paths.hpp"
#include "support/db_snapshot.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace fennmoor;
namespace fs = std::filesystem;

constexpr char kCallSeparator = '\x1E';
// Calls after these many in one input are not run: an input's time stays bounded by its length.
constexpr int kMaxCalls = 16;

[[noreturn]] void stop(const std::string& why) {
    std::fprintf(stderr, "command_args fuzzer: %s\n", why.c_str());
    std::abort();
}

void write_file(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Small upload sources, made here so that no binary fixture is kept.
void write_sources(const fs::path& folder) {
    fs::create_directories(folder);
    write_file(folder / "fixture.txt", "seed potatoes, two rows\n");
    if (VIPS_INIT("fennmoor-fuzz") != 0) stop("libvips did not start");
    VipsImage* image = nullptr;
    if (vips_xyz(&image, 24, 16, nullptr) != 0) stop("no fixture image");
    VipsImage* bytes = nullptr;
    vips_cast_uchar(image, &bytes, nullptr);
    for (const char* suffix : {".png", ".jpg", ".gif", ".webp"}) {
        void* buffer = nullptr;
        std::size_t length = 0;
        if (vips_image_write_to_buffer(bytes, suffix, &buffer, &length, nullptr) != 0) stop(vips_error_buffer());
        write_file(folder / (std::string("fixture") + suffix), std::string_view(static_cast<char*>(buffer), length));
        g_free(buffer);
    }
    g_object_unref(bytes);
    g_object_unref(image);
}

struct Harness {
    testing::TempDir tmp;
    App app;
    ipc::CommandTable table = build_command_table();
    fuzz::PinnedPlaces places;
    testing::DbSnapshot pristine;

    Harness() {
        const auto root = tmp.path();
        app.app_data_folder = [root] { return std::optional<fs::path>(root); };
        // Results that depend on today stay the same from run to run.
        using namespace std::chrono;
        clock::set_fixed_now(sys_days{2026y / 3 / 5} + 12h);
        if (auto r = setup(app); !r) stop(r.error());
        places = {.root = root,
                  .attachments = root / kIdentifier / "attachments",
                  .exports = root / "exports",
                  .backups = root / "backups",
                  .sources = root / "sources"};
        write_sources(places.sources);
        app.db->with_conn([&](db::Connection& conn) {
            if (const auto failed = pristine.take(conn.raw())) stop("no snapshot database: " + *failed);
        });
    }

    // Only after an input that wrote: most inputs are refused before any write.
    void restore() {
        app.db->with_conn([&](db::Connection& conn) {
            if (const auto failed = pristine.restore(conn.raw())) stop("restoring the database: " + *failed);
        });
        std::error_code ignored;
        for (const auto& folder : {places.attachments, places.exports, places.backups, places.root / "upload-source"}) {
            fs::remove_all(folder, ignored);
        }
    }

    void call(std::string_view text) {
        const auto line = text.find('\n');
        const auto name = text.substr(0, line);
        const auto body = line == std::string_view::npos ? std::string_view() : text.substr(line + 1);
        const auto pinned = fuzz::pin_paths(name, body, places);
        if (!pinned) return;
        const auto reply = ipc::answer(table, app, name, *pinned);
        // Every reply is JSON text; a refusal is one JSON string.
        const auto parsed = ipc::parse_json(reply.json);
        if (!parsed) stop("reply is no JSON: " + reply.json);
        if (!reply.ok && !parsed->is_string()) stop("refusal is no JSON string: " + reply.json);
        if (reply.ok && name == "upload_attachment" && !fuzz::stored_inside(reply.json, places)) {
            stop("an upload stored outside the attachments folder: " + reply.json);
        }
        // A statement still running after its command holds a read snapshot open: later reads
        // see old rows and the write-ahead log can no longer be checkpointed.
        app.db->with_conn([&](db::Connection& conn) {
            if (sqlite3_txn_state(conn.raw(), nullptr) != SQLITE_TXN_NONE)
                stop("a transaction left open by " + std::string(name));
            for (auto* stmt = sqlite3_next_stmt(conn.raw(), nullptr); stmt;
                 stmt = sqlite3_next_stmt(conn.raw(), stmt)) {
                if (sqlite3_stmt_busy(stmt))
                    stop("a statement left running by " + std::string(name) + ": " + sqlite3_sql(stmt));
            }
        });
    }
};

// Made before the first input; its folder goes at the program's end.
Harness& harness() {
    static Harness instance;
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    harness().restore();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (int calls = 0; calls < kMaxCalls; ++calls) {
        const auto end = input.find(kCallSeparator);
        harness().call(input.substr(0, end));
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    return 0;
}
