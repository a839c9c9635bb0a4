/*
 * Checks a SQLite VFS layer that can read ahead and can hand writes to a separate writer. The
 * fixture takes SQLite's own file handle from an open connection and calls its methods directly,
 * then compares the results with bytes that pass through a second descriptor, outside the layer.
 * Tests switch reading ahead on and off, or attach a writer bound to a descriptor, and check when
 * kept bytes must be dropped and when pending writes must have landed.
 */
#include "db/sequential_io_vfs.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "db/write_behind.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {
namespace {

constexpr int kPage = 4096;

// A database of 200 pages opened through the layer, its main file driven by hand the way SQLite
// drives it, and a descriptor of the same file standing for another program.
class SequentialIoVfs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(
            sqlite3_open_v2(path_.c_str(), &conn_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db::sequential_io_vfs()),
            SQLITE_OK);
        // A page of 4096 bytes has room for one 4000-character row but not two, so the 190 rows
        // take at least 190 pages.
        ASSERT_EQ(sqlite3_exec(conn_,
                               "CREATE TABLE t (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 190) INSERT INTO t SELECT printf('%.4000c', 'a') FROM n",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The handle belongs to the connection and is valid only until that is closed.
        ASSERT_EQ(sqlite3_file_control(conn_, "main", SQLITE_FCNTL_FILE_POINTER, &file_), SQLITE_OK);
        other_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(other_, 0);
        ASSERT_GT(::lseek(other_, 0, SEEK_END), 100 * kPage);
    }
    void TearDown() override {
        // Order matters: the connection may still use the writer, and the writer works on one of
        // the descriptors closed last.
        sqlite3_close(conn_);
        behind_.reset();
        ::close(other_);
        if (read_only_ >= 0) ::close(read_only_);
    }

    // Pages count from zero here, so page 0 is the one SQLite numbers 1. The status is returned as
    // it is, for the tests that expect a failure.
    int read_page(int page, std::string& out) const {
        out.assign(kPage, '\0');
        return file_->pMethods->xRead(file_, out.data(), kPage, sqlite3_int64{page} * kPage);
    }
    std::string page(int number) const {
        std::string out;
        EXPECT_EQ(read_page(number, out), SQLITE_OK);
        return out;
    }
    // Reads outside the layer, so it shows what has reached the file, not what the layer keeps or
    // has pending.
    std::string on_disk(int page) const {
        std::string out(kPage, '\0');
        EXPECT_EQ(::pread(other_, out.data(), kPage, off_t{page} * kPage), kPage);
        return out;
    }
    // The layer is not told of this change, so bytes it kept for the page no longer match the
    // file.
    void written_by_other(int page, char fill) const {
        const std::string bytes(kPage, fill);
        ASSERT_EQ(::pwrite(other_, bytes.data(), kPage, off_t{page} * kPage), kPage);
    }
    void write_page(int page, char fill) const {
        const std::string bytes(kPage, fill);
        ASSERT_EQ(file_->pMethods->xWrite(file_, bytes.data(), kPage, sqlite3_int64{page} * kPage), SQLITE_OK);
    }

    TempDir tmp_;
    std::string path_ = (tmp_.path() / "t.db").string();
    sqlite3* conn_ = nullptr;
    sqlite3_file* file_ = nullptr;
    int other_ = -1;
    int read_only_ = -1;
    std::unique_ptr<db::WriteBehind> behind_;  // outlives the connection, as it must
};

TEST_F(SequentialIoVfs, ReadsAheadGiveTheFilesBytesAndWhatWasKeptGoesWhenTurnedOff) {
    db::read_ahead(conn_, true);
    for (int p = 0; p < 100; ++p) EXPECT_EQ(page(p), on_disk(p)) << p;
    db::read_ahead(conn_, false);
    // Between two transactions another program's checkpoint may write the file.
    written_by_other(50, 'z');
    EXPECT_EQ(page(50), std::string(kPage, 'z'));
    db::read_ahead(conn_, true);
    // Reading page 49 may bring page 51 along before the other program changes it. Turning reading
    // ahead off and on again must discard that copy.
    EXPECT_EQ(page(49), on_disk(49));
    written_by_other(51, 'y');
    db::read_ahead(conn_, false);
    db::read_ahead(conn_, true);
    EXPECT_EQ(page(51), std::string(kPage, 'y'));
}

TEST_F(SequentialIoVfs, AWriteOrASyncDropsWhatWasReadAhead) {
    db::read_ahead(conn_, true);
    EXPECT_EQ(page(10), on_disk(10));
    write_page(11, 'w');
    EXPECT_EQ(page(11), std::string(kPage, 'w'));
    // This read may fill the read-ahead again after the write, which gives the sync below
    // something to drop.
    EXPECT_EQ(page(12), on_disk(12));
    written_by_other(13, 'v');
    ASSERT_EQ(file_->pMethods->xSync(file_, SQLITE_SYNC_NORMAL), SQLITE_OK);
    EXPECT_EQ(page(13), std::string(kPage, 'v'));
}

TEST_F(SequentialIoVfs, AReadPastTheEndIsShortAndZeroFilledAsWithoutTheLayer) {
    // The page count is also the zero-based index of the first page past the end.
    const auto pages = static_cast<int>(::lseek(other_, 0, SEEK_END) / kPage);
    for (const bool ahead : {false, true}) {
        db::read_ahead(conn_, ahead);
        std::string out;
        EXPECT_EQ(read_page(pages - 1, out), SQLITE_OK) << ahead;
        EXPECT_EQ(read_page(pages, out), SQLITE_IOERR_SHORT_READ) << ahead;
        EXPECT_EQ(out, std::string(kPage, '\0')) << ahead;
    }
}

TEST_F(SequentialIoVfs, WritesMadeBehindReachTheFileByTheNextReadOrSyncInTheirOrder) {
    behind_ = std::make_unique<db::WriteBehind>(other_);
    ASSERT_TRUE(db::write_behind(conn_, *behind_));
    // Neighbouring pages get different letters, so a page landing in the wrong place shows: page
    // 20 gets 'u', 25 gets 'z' and 26 starts again at 'a'.
    for (int p = 20; p < 40; ++p) write_page(p, static_cast<char>('a' + p % 26));
    write_page(25, '!');  // out of order: what was handed over before goes first
    // The read must wait for both writes of page 25 and see the later one.
    EXPECT_EQ(page(25), std::string(kPage, '!'));
    for (int p = 60; p < 70; ++p) write_page(p, 'g');
    ASSERT_EQ(file_->pMethods->xSync(file_, SQLITE_SYNC_NORMAL), SQLITE_OK);
    for (int p = 20; p < 40; ++p) {
        EXPECT_EQ(on_disk(p), std::string(kPage, p == 25 ? '!' : static_cast<char>('a' + p % 26))) << p;
    }
    for (int p = 60; p < 70; ++p) EXPECT_EQ(on_disk(p), std::string(kPage, 'g')) << p;
    EXPECT_EQ(behind_->finish(), 0);
}

TEST_F(SequentialIoVfs, AWriteThatFailsBehindFailsTheNextCallAndTheFinish) {
    read_only_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(read_only_, 0);
    behind_ = std::make_unique<db::WriteBehind>(read_only_);
    ASSERT_TRUE(db::write_behind(conn_, *behind_));
    // The writer's descriptor is read-only, so this write cannot succeed, yet the call still
    // returns SQLITE_OK: the failure appears at the next call.
    write_page(20, 'x');
    std::string out;
    EXPECT_EQ(read_page(20, out), SQLITE_IOERR_WRITE);
    // The error stays after being reported once, so a later write is refused too.
    EXPECT_EQ(file_->pMethods->xWrite(file_, out.data(), kPage, sqlite3_int64{21} * kPage), SQLITE_IOERR_WRITE);
    // The result is the errno of the failed write, EBADF for a descriptor not open for writing.
    EXPECT_EQ(behind_->finish(), EBADF);
    EXPECT_NE(on_disk(20), std::string(kPage, 'x'));
}

TEST_F(SequentialIoVfs, FetchedPagesAreTheFilesBytesInPlaceAndAChunkWithAPageOutIsNotReadOver) {
    db::read_ahead(conn_, true);
    void* first = nullptr;
    ASSERT_EQ(file_->pMethods->xFetch(file_, sqlite3_int64{2} * kPage, kPage, &first), SQLITE_OK);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(first), kPage), on_disk(2));
    // Far past the first chunk, twice: the first chunk holds a page, so only the other one is read.
    void* far = nullptr;
    ASSERT_EQ(file_->pMethods->xFetch(file_, sqlite3_int64{100} * kPage, kPage, &far), SQLITE_OK);
    ASSERT_NE(far, nullptr);
    void* farther = nullptr;
    // Both chunks now have a page out. Reading over either would change bytes a caller still
    // points at, so the fetch succeeds with a null pointer.
    ASSERT_EQ(file_->pMethods->xFetch(file_, sqlite3_int64{190} * kPage, kPage, &farther), SQLITE_OK);
    EXPECT_EQ(farther, nullptr);  // read it instead
    EXPECT_EQ(std::string(static_cast<const char*>(first), kPage), on_disk(2));
    EXPECT_EQ(page(190), on_disk(190));
    // A write makes both chunks stale: nothing is served from them, though a page still out keeps
    // its bytes.
    write_page(3, 'w');
    EXPECT_EQ(page(3), std::string(kPage, 'w'));
    EXPECT_EQ(std::string(static_cast<const char*>(first), kPage), on_disk(2));
    // Both pages are given back, each with the offset it was fetched at, before reading ahead is
    // turned off.
    ASSERT_EQ(file_->pMethods->xUnfetch(file_, sqlite3_int64{2} * kPage, first), SQLITE_OK);
    ASSERT_EQ(file_->pMethods->xUnfetch(file_, sqlite3_int64{100} * kPage, far), SQLITE_OK);
    db::read_ahead(conn_, false);
    void* mapped = nullptr;
    ASSERT_EQ(file_->pMethods->xFetch(file_, sqlite3_int64{2} * kPage, kPage, &mapped), SQLITE_OK);
    EXPECT_EQ(mapped, nullptr);  // the wrapped layer maps nothing unless given a map size
}

}  // namespace
}  // namespace fennmoor::testing
