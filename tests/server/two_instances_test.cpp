// Two instances of the program on one data folder, as a farmer who opens the app twice makes them:
// both must come up on a fresh folder, writing from both at once must keep every answered row, and
// backups from both at once must each keep a name of their own.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ipc/json.hpp"
#include "support/free_port.hpp"
#include "support/payloads.hpp"
#include "support/server_process.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {
namespace {

// Runs two server processes against one data folder and checks that neither harms the other's
// work. A pair holds a port and a process for each instance; the processes stay null until
// start_together has filled them, after which each test checks that both report a url. The tests
// then drive the instances over HTTP, the last two from one thread per instance, and open the
// SQLite files directly to see what was really stored. In each test the temporary folders are
// declared before the pair, so the processes are gone before their folders are removed.
struct Pair {
    std::array<int, 2> ports{free_port(), free_port()};
    std::array<std::unique_ptr<ServerProcess>, 2> servers;
};

// Starts both servers at the same moment, each from a thread of its own.
void start_together(Pair& pair, const std::filesystem::path& data_home) {
    std::array<std::thread, 2> starting;
    // Each thread fills only its own slot and just reads the ports, so no lock is needed. The
    // index is captured by value because the loop changes it while the threads run.
    for (std::size_t i = 0; i < 2; ++i) {
        starting[i] = std::thread([&, i] {
            pair.servers[i] = std::make_unique<ServerProcess>(
                FENNMOOR_TEST_SERVER, data_home, std::vector<std::string>{"--port", std::to_string(pair.ports[i])});
        });
    }
    // Both slots are filled once the joins return; callers use the pointers without a null check.
    for (auto& t : starting) t.join();
}

// Runs a query and returns the first column of its first row as text, with "NULL" for a null
// value. Everything else returns SQLite's message, so a failed comparison shows the cause in place
// of the value.
std::string scalar(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* conn = nullptr;
    // Read-only, so a missing file is an error; the default mode would create an empty database in
    // its place.
    sqlite3_open_v2(file.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string text = "no row";
    if (sqlite3_prepare_v2(conn, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* value = sqlite3_column_text(stmt, 0);
        // The text belongs to the statement and is gone after finalize, so it is copied into the
        // string first.
        text = value ? reinterpret_cast<const char*>(value) : "NULL";
    } else {
        text = sqlite3_errmsg(conn);
    }
    // Finalize comes before close, since SQLite refuses to close a connection that still has
    // statements. A null statement, left by a failed prepare, is accepted here.
    sqlite3_finalize(stmt);
    sqlite3_close(conn);
    return text;
}

std::filesystem::path database_of(const std::filesystem::path& data_home) {
    return data_home / "com.brackmerefarm.fennmoor" / "fennmoor.db";
}

TEST(TwoInstances, BothStartingAtOnceOnAFreshFolderComeUp) {
    // A clash at startup depends on timing and one start may miss it, so the start is repeated,
    // each time with a fresh folder and new ports.
    for (int trial = 0; trial < 25; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        TempDir home;
        Pair pair;
        start_together(pair, home.path());
        for (std::size_t i = 0; i < 2; ++i) {
            ASSERT_FALSE(pair.servers[i]->url().empty()) << "instance " << i << " did not come up";
            httplib::Client client("127.0.0.1", pair.ports[i]);
            auto reply = client.Post("/ipc/get_app_info", "{}", "application/json");
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, 200) << reply->body;
        }
        // Read while both instances still run. A version recorded twice or left out changes the
        // joined list, so this shows that the two starts together applied each one once.
        EXPECT_EQ(scalar(database_of(home.path()), "SELECT group_concat(version) FROM refinery_schema_history"),
                  "1,2,3,4,5,6,7");
    }
}

TEST(TwoInstances, BothWritingAtOnceKeepEveryAnsweredRow) {
    TempDir home;
    Pair pair;
    start_together(pair, home.path());
    ASSERT_FALSE(pair.servers[0]->url().empty());
    ASSERT_FALSE(pair.servers[1]->url().empty());

    constexpr int kPerInstance = 150;
    // Each counter and each failure text has a single writing thread, and the main thread reads
    // them only after the joins.
    std::array<std::atomic<int>, 2> answered{};
    std::array<std::string, 2> first_failure;
    std::array<std::thread, 2> writers;
    for (std::size_t i = 0; i < 2; ++i) {
        writers[i] = std::thread([&, i] {
            httplib::Client client("127.0.0.1", pair.ports[i]);
            // A write may have to wait for the other instance; it gets up to 30 seconds before it
            // counts as "no reply".
            client.set_read_timeout(30);
            for (int k = 0; k < kPerInstance; ++k) {
                char date[11];
                // Every write gets a date of its own, so no upsert replaces an earlier row. The
                // instance sets the year, 2020 or 2021, and 28 days to a month keeps each date
                // valid: k = 149 gives month 1 + 5 and day 1 + 9, so "2020-06-10" for the first
                // instance.
                std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2020 + static_cast<int>(i), 1 + k / 28, 1 + k % 28);
                const std::string body = payload_args(journal_entry_payload(
                    {{"entry_date", date}, {"text", "written by instance " + std::to_string(i)}, {"tags", {"both"}}}));
                auto reply = client.Post("/ipc/upsert_journal_entry", body, "application/json");
                // The loop goes on after a failure, but only the first failure's text is kept for
                // the message.
                if (reply && reply->status == 200)
                    ++answered[i];
                else if (first_failure[i].empty())
                    first_failure[i] = reply ? reply->body : "no reply";
            }
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(answered[0], kPerInstance) << first_failure[0];
    EXPECT_EQ(answered[1], kPerInstance) << first_failure[1];

    const auto file = database_of(home.path());
    for (std::size_t i = 0; i < 2; ++i) {
        // Compared with the number of answered writes, not with the 150 sent: a row that was
        // confirmed but lost shows up here, and so does one that was stored without a
        // confirmation.
        EXPECT_EQ(scalar(file, "SELECT COUNT(*) FROM journal_entries WHERE text = 'written by instance " +
                                   std::to_string(i) + "'"),
                  std::to_string(answered[i]));
    }
    EXPECT_EQ(scalar(file, "PRAGMA integrity_check"), "ok");
}

// Backups of the same minute take the next free names; two instances backing up into one folder
// at once must never both take one and write over each other's copy.
TEST(TwoInstances, BackingUpAtOnceIntoOneFolderNeverTakesOneNameTwice) {
    TempDir home;
    TempDir outside;
    Pair pair;
    start_together(pair, home.path());
    ASSERT_FALSE(pair.servers[0]->url().empty());
    ASSERT_FALSE(pair.servers[1]->url().empty());

    constexpr int kPerInstance = 10;
    // Both instances get the same folder, which nothing here creates beforehand.
    const std::string body = R"({"folder":")" + (outside.path() / "backups").string() + R"("})";
    std::array<std::vector<std::string>, 2> paths;
    std::array<std::string, 2> first_failure;
    std::array<std::thread, 2> backing_up;
    for (std::size_t i = 0; i < 2; ++i) {
        backing_up[i] = std::thread([&, i] {
            httplib::Client client("127.0.0.1", pair.ports[i]);
            client.set_read_timeout(30);
            for (int k = 0; k < kPerInstance; ++k) {
                auto reply = client.Post("/ipc/run_backup", body, "application/json");
                // A missing reply or another status becomes an empty optional, so the check below
                // handles it together with a body that is not JSON.
                const auto answer = reply && reply->status == 200 ? ipc::parse_json(reply->body) : std::nullopt;
                // Checked here: a throw in this thread would end the whole test program.
                if (answer && answer->is_object() && answer->contains("backup_path") &&
                    answer->at("backup_path").is_string()) {
                    paths[i].push_back(answer->at("backup_path").get<std::string>());
                } else if (first_failure[i].empty()) {
                    first_failure[i] = reply ? std::to_string(reply->status) + " " + reply->body : "no reply";
                }
            }
        });
    }
    for (auto& t : backing_up) t.join();
    EXPECT_EQ(paths[0].size(), static_cast<std::size_t>(kPerInstance)) << first_failure[0];
    EXPECT_EQ(paths[1].size(), static_cast<std::size_t>(kPerInstance)) << first_failure[1];
    // A set keeps one copy of equal paths: if the instances shared one name, 20 answers would
    // leave 19 entries.
    std::set<std::string> distinct;
    for (const auto& of_one : paths) {
        for (const auto& path : of_one) {
            SCOPED_TRACE(path);
            distinct.insert(path);
            // A name of its own is not enough: each copy is opened as a database, must be intact
            // and must hold all seven schema versions.
            EXPECT_EQ(scalar(path, "PRAGMA integrity_check"), "ok");
            EXPECT_EQ(scalar(path, "SELECT count(*) FROM refinery_schema_history"), "7");
        }
    }
    EXPECT_EQ(distinct.size(), 2u * kPerInstance);
}

}  // namespace
}  // namespace fennmoor::testing
