/*
 * Checks which request paths resolve to a file that may be served from the data directory's
 * attachments folder. The fixture builds a real tree of files, links and a FIFO, since the outcome
 * depends on what the file system holds and not just on the text of the path. Each test encodes an
 * absolute path as a request would carry it, calls resolve_attachment_path and checks the resolved
 * file or the error status.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "shell/attachment_path.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::shell {
namespace {

// Encodes byte by byte, slashes included, and puts one plain slash in front: "/tmp/a b" becomes
// "/%2Ftmp%2Fa%20b". The loop variable is unsigned because a negative char would print as more
// than two hex digits.
std::string encode(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // Exactly enough for a percent sign, two digits and the final zero.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return "/" + out;
}

class AttachmentPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Folders are created before the files in them, as opening a stream does not create
        // missing parents.
        std::filesystem::create_directories(data_dir_ / "attachments" / "journal_entry");
        write(data_dir_ / "attachments" / "journal_entry" / "photo.jpg");
        std::filesystem::create_directories(sibling_);
        write(sibling_ / "secret.jpg");
        write(outside_);
        std::filesystem::create_symlink(outside_, data_dir_ / "attachments" / "link.jpg");
        // This link lies outside the attachments folder but leads into it, the reverse of the one
        // above.
        std::filesystem::create_symlink(data_dir_ / "attachments" / "journal_entry" / "photo.jpg",
                                        data_dir_ / "inner-link.jpg");
        ::mkfifo((data_dir_ / "attachments" / "pipe.jpg").c_str(), 0600);
        std::filesystem::create_symlink("/dev/null", data_dir_ / "attachments" / "null.jpg");
        // The data directory's own files beside the attachments folder, and a way into them from it.
        write(data_dir_ / "fennmoor.db");
        write(data_dir_ / "fennmoor.db-wal");
        std::filesystem::create_directories(data_dir_ / "logs");
        write(data_dir_ / "logs" / "fennmoor.log");
        // A hard link has no target path to resolve: it is the database under a second name, so
        // comparing resolved paths cannot tell it from an ordinary attachment.
        std::filesystem::create_hard_link(data_dir_ / "fennmoor.db", data_dir_ / "attachments" / "db.jpg");
        std::filesystem::create_symlink(data_dir_ / "fennmoor.db-wal", data_dir_ / "attachments" / "wal.jpg");
        // The name begins with "attachments", so a prefix comparison that ignores where the
        // component ends would accept it.
        std::filesystem::create_directories(data_dir_ / "attachments-old");
        write(data_dir_ / "attachments-old" / "photo.jpg");
    }
    static void write(const std::filesystem::path& path) { std::ofstream(path) << "bytes"; }

    // Declared first because the three paths below are built from it; it also removes the whole
    // tree after each test.
    testing::TempDir tmp_;
    std::filesystem::path data_dir_ = tmp_.path() / "com.brackmerefarm.fennmoor";
    std::filesystem::path sibling_ = tmp_.path() / "com.brackmerefarm.fennmoor-old";
    std::filesystem::path outside_ = tmp_.path() / "outside.jpg";
};

TEST_F(AttachmentPathTest, ServesARegularFileInsideTheAttachmentsFolder) {
    const auto photo = data_dir_ / "attachments" / "journal_entry" / "photo.jpg";
    auto resolved = resolve_attachment_path(data_dir_, encode(photo.string()));
    ASSERT_TRUE(resolved) << resolved.error().reason;
    // Compared with the canonical path, because the temporary folder may itself be reached through
    // a symlink.
    EXPECT_EQ(*resolved, std::filesystem::canonical(photo));
}

TEST_F(AttachmentPathTest, FollowsASymlinkThatLeadsIntoTheAttachmentsFolder) {
    auto resolved = resolve_attachment_path(data_dir_, encode((data_dir_ / "inner-link.jpg").string()));
    ASSERT_TRUE(resolved) << resolved.error().reason;
    // The answer is the file the link leads to, not the link's own name.
    EXPECT_EQ(resolved->filename(), "photo.jpg");
}

TEST_F(AttachmentPathTest, RefusesEveryPathThatIsNotARegularFileInsideTheAttachmentsFolder) {
    const std::string dir = data_dir_.string();
    struct Case {
        const char* what;
        std::string encoded;
        int status;
    };
    // Refusals give 403, a file that does not exist gives 404. The ".." case that stays inside
    // names a real photo and is still refused. Both NUL cases start with the path of an existing
    // photo, so code that cut the path at the zero byte would serve it. "%2" at the end of the
    // broken case lacks its second digit.
    const Case cases[] = {
        {"a .. component that climbs out", encode(dir + "/attachments/../../outside.jpg"), 403},
        {"a .. component that stays inside", encode(dir + "/attachments/../attachments/journal_entry/photo.jpg"), 403},
        {"a symlink that leads outside", encode(dir + "/attachments/link.jpg"), 403},
        {"a sibling folder sharing the name as a prefix", encode(sibling_.string() + "/secret.jpg"), 403},
        {"a folder", encode(dir + "/attachments/journal_entry"), 403},
        {"a FIFO inside", encode(dir + "/attachments/pipe.jpg"), 403},
        {"a link to a device", encode(dir + "/attachments/null.jpg"), 403},
        {"a device", encode("/dev/null"), 403},
        {"the data directory itself", encode(dir), 403},
        {"the database", encode(dir + "/fennmoor.db"), 403},
        {"the write-ahead log", encode(dir + "/fennmoor.db-wal"), 403},
        {"a log file", encode(dir + "/logs/fennmoor.log"), 403},
        {"a hard link to the database inside", encode(dir + "/attachments/db.jpg"), 403},
        {"a symlink to the write-ahead log inside", encode(dir + "/attachments/wal.jpg"), 403},
        {"a sibling of the attachments folder sharing its name", encode(dir + "/attachments-old/photo.jpg"), 403},
        {"a missing file", encode(dir + "/attachments/journal_entry/gone.jpg"), 404},
        {"a relative path", encode("attachments/journal_entry/photo.jpg"), 403},
        {"broken percent-encoding", "/%2Ftmp%2", 403},
        {"a NUL byte", encode(dir + "/attachments/journal_entry/photo.jpg") + "%00", 404},
        {"a NUL byte before a name", encode(dir + "/attachments/journal_entry/photo.jpg") + "%00.png", 404},
    };
    for (const Case& c : cases) {
        auto resolved = resolve_attachment_path(data_dir_, c.encoded);
        EXPECT_FALSE(resolved) << c.what;
        // The error exists only when there is no path, so it is read behind this check; the loop
        // then goes on and reports every failing case in one run.
        if (!resolved) {
            EXPECT_EQ(resolved.error().status, c.status) << c.what << ": " << resolved.error().reason;
        }
    }
}

}  // namespace
}  // namespace fennmoor::shell
