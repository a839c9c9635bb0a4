// What long lists leave in the server once the page has stopped asking: the server holds about
// what it held before them, whichever of its workers answered them.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/free_port.hpp"
#include "support/private_memory.hpp"
#include "support/server_process.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {
namespace {

using namespace std::chrono_literals;

// Enough tasks of a kilobyte each for a reply of some 13 MB, the size of a thirty-year farm's.
constexpr int kTasks = 12000;
constexpr std::size_t kLongReply = 10 << 20;
constexpr int kReaders = 4;
constexpr long kAllowedKib = 16 * 1024;

void add_tasks(const std::filesystem::path& database) {
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &conn), SQLITE_OK);
    sqlite3_busy_timeout(conn, 5000);
    EXPECT_EQ(sqlite3_exec(conn, insert_long_tasks_sql(kTasks).c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(conn);
    sqlite3_close(conn);
}

TEST(MemoryAtRestTest, LongListsAnsweredByManyWorkersAreHandedBackOnceThePageRests) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's heap holds freed blocks in quarantine, and never hands them back";
#endif
    TempDir data_home;
    const int port = free_port();
    ServerProcess server(FENNMOOR_TEST_SERVER, data_home.path(), {"--port", std::to_string(port)});
    ASSERT_FALSE(server.url().empty());
    const auto post = [&](const std::string& body) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(120s);
        return client.Post("/ipc/list_maintenance_tasks", body, "application/json");
    };
    ASSERT_TRUE(post(R"({"status":"open"})"));  // the database made
    add_tasks(data_home.path() / "com.brackmerefarm.fennmoor" / "fennmoor.db");
    const long before = private_kib(server.pid());

    // At once, each over a connection of its own, so that several workers answer.
    std::vector<std::size_t> sizes(kReaders);
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i) {
        readers.emplace_back([&, i] {
            auto reply = post(R"({"status":null})");
            if (reply && reply->status == 200) sizes[i] = reply->body.size();
        });
    }
    for (auto& reader : readers) reader.join();
    for (const auto size : sizes) ASSERT_GE(size, kLongReply);

    long held = private_kib(server.pid());
    for (const auto waited_from = std::chrono::steady_clock::now();
         held - before > kAllowedKib && std::chrono::steady_clock::now() - waited_from < 60s;) {
        std::this_thread::sleep_for(200ms);
        held = private_kib(server.pid());
    }
    EXPECT_LE(held - before, kAllowedKib)
        << "before the lists " << before << " KiB, a minute after them " << held << " KiB";
}

}  // namespace
}  // namespace fennmoor::testing
