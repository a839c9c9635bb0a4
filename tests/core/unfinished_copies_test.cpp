// What a backup or an export killed part-way leaves in its folder: the next backup or export into
// that folder removes it, unless its writer still runs (holds the lock of its token), and touches
// nothing of any other name.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "clock.hpp"
#include "support/core_test.hpp"
#include "support/local_zone.hpp"

namespace fennmoor::testing {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kToken = "0f8fad5b-d9cb-469f-a165-70867728950e";

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The lock file of a writer's token, held as its writer holds it: through a descriptor of its own
// (the command under test opens another, as a second instance would).
class WriterLock {
public:
    WriterLock(const fs::path& folder, const std::string& token)
        : fd_(::open((folder / (".fennmoor-" + token + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}
    ~WriterLock() { release(); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;
    bool hold() { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
    // As a killed writer's lock goes: the file stays, no one holds it.
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The temporaries a killed backup and a killed export leave, for `token`.
std::set<std::string> temporaries_of(const fs::path& folder, const std::string& token) {
    std::ofstream(folder / (".fennmoor-2026-03-01-0800.db." + token + ".part")) << "half a database";
    fs::create_directories(folder / (".attachments-2026-03-01-0800." + token + ".part") / "journal_entry");
    std::ofstream(folder / (".attachments-2026-03-01-0800." + token + ".part") / "journal_entry" / "a.jpg") << "jpeg";
    std::ofstream(folder / (".pantry_items-2026-03-01.csv." + token + ".part")) << "id,na";
    return {".fennmoor-2026-03-01-0800.db." + token + ".part", ".attachments-2026-03-01-0800." + token + ".part",
            ".pantry_items-2026-03-01.csv." + token + ".part", ".fennmoor-" + token + ".lock"};
}

class UnfinishedCopiesTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // 09:30 UTC on 6 March is 23:30 on 5 March ten hours west of Greenwich.
        clock::set_fixed_now(sys_days{2026y / 3 / 6} + 9h + 30min);
        fs::create_directories(folder());
    }
    void TearDown() override { clock::set_fixed_now(std::nullopt); }

    fs::path folder() const { return base() / "copies"; }

    LocalZone zone_{"<-10>10"};
};

// The two writers that clean the folder they write into, and the names each leaves when it succeeds.
const struct Writer {
    const char* command;
    const char* args;  // the folder's path follows
    std::set<std::string> written;
} kWriters[] = {
    {"run_backup", "folder", {"fennmoor-2026-03-05-2330.db", "attachments-2026-03-05-2330"}},
    {"export_dataset_csv", "targetDir", {"journal_entries-2026-03-05.csv"}},
};

TEST_F(UnfinishedCopiesTest, WhatAWriterThatStillRunsIsWritingStaysAndWhatAKilledOneLeftGoes) {
    for (const auto& writer : kWriters) {
        SCOPED_TRACE(writer.command);
        fs::remove_all(folder());
        fs::create_directories(folder());
        ipc::Json args = {{writer.args, folder().string()}};
        if (std::string(writer.command) == "export_dataset_csv") args["dataset"] = "journal_entries";

        WriterLock live(folder(), kToken);
        ASSERT_TRUE(live.hold());
        const auto left = temporaries_of(folder(), kToken);
        ok(writer.command, args.dump());
        std::set<std::string> expected = left;
        expected.insert(writer.written.begin(), writer.written.end());
        EXPECT_EQ(names_in(folder()), expected) << "a running writer's temporaries were removed";

        live.release();
        for (const auto& name : writer.written) fs::remove_all(folder() / name);
        ok(writer.command, args.dump());
        EXPECT_EQ(names_in(folder()), writer.written);
    }
}

// A backup killed between its two renames: its attachments folder has its final name, its
// database copy never followed, and its lock file names the folder.
TEST_F(UnfinishedCopiesTest, AFolderPublishedWithoutItsDatabaseCopyGoesOnlyWhenItsWriterIsGone) {
    const struct Case {
        const char* folder;
        bool database_beside;
        bool writer_runs;
        bool removed;
    } cases[] = {
        {"attachments-2026-03-01-0800", false, false, true},
        {"attachments-2026-03-01-0800-3", false, false, true},
        {"attachments-2026-03-01-0800", true, false, false},
        {"attachments-2026-03-01-0800", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + (c.database_beside ? " beside its database" : "") +
                     (c.writer_runs ? " of a running writer" : ""));
        fs::remove_all(folder());
        fs::create_directories(folder() / c.folder / "journal_entry");
        std::ofstream(folder() / c.folder / "journal_entry" / "a.jpg") << "jpeg";
        const std::string database = "fennmoor-" + std::string(c.folder).substr(12) + ".db";
        if (c.database_beside) std::ofstream(folder() / database) << "a database";
        {
            WriterLock writer(folder(), kToken);
            ASSERT_TRUE(writer.hold());
            std::ofstream(folder() / (".fennmoor-" + std::string(kToken) + ".lock")) << c.folder;
            if (!c.writer_runs) writer.release();
            ok("run_backup", ipc::Json{{"folder", folder().string()}}.dump());
        }
        EXPECT_EQ(fs::exists(folder() / c.folder), !c.removed);
        EXPECT_EQ(fs::exists(folder() / database), c.database_beside);
    }
}

TEST_F(UnfinishedCopiesTest, OnlyTheNamesOfTheWritersOwnFormsAreRemoved) {
    const std::string t = kToken;
    const std::string other = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    const std::string upper = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    WriterLock abandoned(folder(), t);
    abandoned.release();
    temporaries_of(folder(), t);
    // What builds before the tokens left.
    const std::set<std::string> untokened = {".fennmoor-2026-03-01-0800.db.part", ".pantry_items-2026-03-01.csv.part"};
    for (const auto& name : untokened) std::ofstream(folder() / name) << "x";

    const std::set<std::string> files_kept = {
        ".notes.txt." + t + ".part",                        // not a name the writers give
        ".fennmoor-2026-03-01.db." + t + ".part",           // a date without the time
        ".fennmoor-2026-03-01-0800.db." + upper + ".part",  // not a token as the writers write it
        ".Pantry-2026-03-01.csv." + t + ".part",            // a dataset name is lower case
        ".fennmoor-2026-03-01-0800.db." + other + ".part",  // a token without its lock file
        "fennmoor-2026-03-01-0800.db.part",                 // not hidden
        ".fennmoor-2026-03-01-0800.db.part.txt",
        ".fennmoor-" + t + ".lock.txt",
        "fennmoor-2026-03-01-0700.db",
        "notes.csv",
    };
    for (const auto& name : files_kept) std::ofstream(folder() / name) << "kept";
    // Of a written name's form but not of its kind: a folder where the writers write a file.
    fs::create_directories(folder() / ".pantry_items-2026-03-02.csv.part" / "inside");
    fs::create_directories(folder() / "attachments-2026-03-01-0700" / "journal_entry");
    fs::create_symlink(folder() / "notes.csv", folder() / ".pantry_items-2026-03-03.csv.part");
    const std::set<std::string> other_kept = {".pantry_items-2026-03-02.csv.part", "attachments-2026-03-01-0700",
                                              ".pantry_items-2026-03-03.csv.part"};

    ok("run_backup", ipc::Json{{"folder", folder().string()}}.dump());

    std::set<std::string> expected = files_kept;
    expected.insert(other_kept.begin(), other_kept.end());
    expected.insert({"fennmoor-2026-03-05-2330.db", "attachments-2026-03-05-2330"});
    EXPECT_EQ(names_in(folder()), expected);
    EXPECT_TRUE(fs::exists(folder() / ".pantry_items-2026-03-02.csv.part" / "inside"));
    EXPECT_TRUE(fs::exists(folder() / "attachments-2026-03-01-0700" / "journal_entry"));
    EXPECT_TRUE(fs::is_symlink(folder() / ".pantry_items-2026-03-03.csv.part"));
}

}  // namespace
}  // namespace fennmoor::testing
