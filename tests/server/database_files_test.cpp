// Paths from outside that name the database's own files: the asset route, an upload's source and
// the read of a picked file. Opening one with a second descriptor and closing it would drop every
// lock the program holds on the database, so that an outside program (a second instance, a backup
// tool, a file indexer) that opens and closes the database next would believe itself the last and
// remove the write-ahead log still in use, with the writes answered since. Each is refused
// without being opened: an outside reader after each leaves the log in place, and every answered
// write is there after a restart.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ipc/json.hpp"
#include "support/free_port.hpp"
#include "support/payloads.hpp"
#include "support/server_process.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {
namespace {

namespace fs = std::filesystem;
using ipc::Json;

std::string encoded(const fs::path& path) {
    std::string out;
    for (char c : path.string()) out += c == '/' ? std::string("%2F") : std::string(1, c);
    return out;
}

class DatabaseFilesTest : public ::testing::Test {
protected:
    void start() {
        server_ = std::make_unique<ServerProcess>(FENNMOOR_TEST_SERVER, home_.path(),
                                                  std::vector<std::string>{"--port", std::to_string(port_)});
        ASSERT_FALSE(server_->url().empty());
    }

    fs::path data_dir() const { return home_.path() / "com.brackmerefarm.fennmoor"; }
    fs::path database() const { return data_dir() / "fennmoor.db"; }

    std::pair<int, std::string> post(const std::string& path, const Json& body) {
        httplib::Client client("127.0.0.1", port_);
        auto reply = client.Post(path, body.dump(), "application/json");
        if (!reply) return {0, "no reply"};
        return {reply->status, reply->body};
    }
    int get(const std::string& path) {
        httplib::Client client("127.0.0.1", port_);
        auto reply = client.Get(path);
        return reply ? reply->status : 0;
    }

    void add_bed(const std::string& name) {
        const auto [status, body] = post("/ipc/upsert_bed", {{"payload", bed_payload({{"name", name}})}});
        ASSERT_EQ(status, 200) << body;
    }
    std::vector<std::string> bed_names() {
        const auto [status, body] = post("/ipc/list_beds", Json::object());
        EXPECT_EQ(status, 200) << body;
        std::vector<std::string> names;
        for (const Json& bed : ipc::parse_json(body).value_or(Json::array())) names.push_back(bed["name"]);
        return names;
    }

    // What `sqlite3 fennmoor.db 'select count(*) from beds'` does: a connection of another process
    // that reads and closes.
    std::string read_from_outside() {
        sqlite3* conn = nullptr;
        sqlite3_open_v2(database().c_str(), &conn, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* stmt = nullptr;
        std::string count = "no row";
        if (sqlite3_prepare_v2(conn, "SELECT count(*) FROM beds", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            count = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
        sqlite3_close(conn);
        return count;
    }

    TempDir home_;
    TempDir outside_;
    int port_ = free_port();
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(DatabaseFilesTest, NoRequestNamingTheDatabasesFilesLetsAnOutsideReaderRemoveTheLogOrLoseAWrite) {
    start();
    add_bed("before");
    fs::create_directories(data_dir() / "attachments");  // as after a first upload
    const auto wal = fs::path(database().string() + "-wal");
    const auto shm = fs::path(database().string() + "-shm");
    const auto hard_link = outside_.path() / "beds.txt";
    fs::create_hard_link(database(), hard_link);
    const auto symlink = outside_.path() / "log.csv";
    fs::create_symlink(wal, symlink);

    // Each request answers its refusal; the status and the reply's text say which.
    const auto refused_asset = [&](const fs::path& path) {
        return std::pair{get("/asset/" + encoded(path)), std::string()};
    };
    const auto refused_upload = [&](const fs::path& path) {
        return post("/ipc/upload_attachment", {{"entityType", "journal_entry"}, {"entityId", 1}, {"sourcePath", path}});
    };
    const auto refused_read = [&](const fs::path& path) {
        post("/test/dialog-answers", Json::array({path.string()}));
        post("/shell/dialog_open", {{"directory", false}, {"multiple", false}});
        return post("/shell/read_text_file", {{"path", path}});
    };
    const auto own_file = [](const fs::path& path) {
        return ipc::dump_json(Json("source is one of the database's own files: " + path.string()));
    };
    struct Case {
        std::string what;
        std::function<std::pair<int, std::string>()> request;
        std::pair<int, std::string> refusal;
    };
    const Case cases[] = {
        {"the asset route, the database", [&] { return refused_asset(database()); }, {403, ""}},
        {"the asset route, the log", [&] { return refused_asset(wal); }, {403, ""}},
        {"an upload of the database", [&] { return refused_upload(database()); }, {400, own_file(database())}},
        {"an upload of the shared memory", [&] { return refused_upload(shm); }, {400, own_file(shm)}},
        {"an upload of a hard link", [&] { return refused_upload(hard_link); }, {400, own_file(hard_link)}},
        {"a read of the database, picked", [&] { return refused_read(database()); }, {400, own_file(database())}},
        {"a read of a symlink to the log, picked", [&] { return refused_read(symlink); }, {400, own_file(symlink)}},
    };
    std::vector<std::string> answered = {"before"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.request(), c.refusal);
        EXPECT_EQ(read_from_outside(), std::to_string(answered.size()));
        EXPECT_TRUE(fs::exists(wal)) << "the outside reader removed the log";
        add_bed("after " + c.what);
        answered.push_back("after " + c.what);
    }
    EXPECT_FALSE(fs::exists(data_dir() / "attachments" / "journal_entry"));

    server_.reset();
    start();
    std::ranges::sort(answered);  // the list is by name
    EXPECT_EQ(bed_names(), answered);
}

}  // namespace
}  // namespace fennmoor::testing
