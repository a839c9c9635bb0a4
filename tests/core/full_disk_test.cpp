// A data directory on a file system that fills up: where the machine lets the test mount a small
// tmpfs (as root, say), the app's folder is one of 4 MiB; elsewhere the test is skipped, and the
// failing trigger of database_faults_test.cpp stands for it.
#include <sys/mount.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "dates.hpp"
#include "support/core_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;

class FullDiskTest : public CoreTest {
protected:
    void SetUp() override {
        mounted_ = ::mount("tmpfs", base().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m,mode=0700") == 0;
        if (!mounted_) GTEST_SKIP() << "this machine does not let the test mount a small file system";
        CoreTest::SetUp();
    }
    // Detached rather than unmounted: the app's connection still holds the database open until
    // the fixture goes.
    void TearDown() override {
        if (mounted_) ::umount2(base().c_str(), MNT_DETACH);
    }

    // One day's entry of 8 KB with its date, and the core's answer.
    std::pair<std::string, ipc::Reply> write_entry(int day) {
        const std::string date =
            dates::format_iso_date(std::chrono::sys_days{std::chrono::year{2025} / 1 / 1} + std::chrono::days{day});
        const Json payload = journal_entry_payload({{"entry_date", date},
                                                    {"text", std::string(8000, 'a' + day % 26) + " fence"},
                                                    {"tags", Json::array({"day" + std::to_string(day)})}});
        return {date, call("upsert_journal_entry", payload_args(payload))};
    }

private:
    bool mounted_ = false;
};

TEST_F(FullDiskTest, AWriteThatFindsTheDiskFullIsAnErrorAndEveryEarlierRecordStaysReadable) {
    std::vector<std::string> written;
    std::string error;
    for (int day = 0; day < 365 && error.empty(); ++day) {
        auto [date, reply] = write_entry(day);
        if (reply.ok) {
            written.push_back(date);
        } else {
            error = reply.json;
        }
    }
    ASSERT_FALSE(error.empty()) << "4 MiB took " << written.size() << " entries of 8 KB";
    EXPECT_EQ(error, R"("database error: database or disk is full")");
    ASSERT_GT(written.size(), 10u);

    for (const auto& date : written) {
        SCOPED_TRACE(date);
        EXPECT_EQ(ok("get_journal_entry_by_date", Json{{"date", date}}.dump())["entry_date"], date);
    }
    EXPECT_EQ(query_text("SELECT COUNT(*) FROM journal_entries"), std::to_string(written.size()));
    EXPECT_EQ(ok("search_journal", R"({"query":"fence","limit":1000})").size(), written.size());
    EXPECT_EQ(query_text("PRAGMA integrity_check"), "ok");
    exec_sql("INSERT INTO journal_entries_fts(journal_entries_fts) VALUES('integrity-check')");
}

}  // namespace
}  // namespace fennmoor::testing
