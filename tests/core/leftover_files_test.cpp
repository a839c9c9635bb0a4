// A start after a process was killed during an upload: the files that upload left are removed,
// every file a row names stays, and so does anything of a name the program never writes.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "attachments/folder_lock.hpp"
#include "support/core_test.hpp"

namespace fennmoor::testing {
namespace {

namespace fs = std::filesystem;

class LeftoverFilesTest : public CoreTest {
protected:
    fs::path attachments() const { return data_dir() / "attachments"; }
    std::string upload_text_file() {
        std::ofstream(base() / "note.txt") << "kept";
        auto stored = ok(
            "upload_attachment",
            ipc::Json{{"entityType", "journal_entry"}, {"entityId", 1}, {"sourcePath", (base() / "note.txt").string()}}
                .dump());
        return stored["filename"].get<std::string>();
    }
    // Starts the program again on the same data directory, as the next process would.
    void restart() {
        App next;
        next.app_data_folder = app_.app_data_folder;
        auto r = setup(next);
        ASSERT_TRUE(r.has_value()) << r.error();
    }
    std::set<std::string> files_in(const std::string& owner) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(attachments() / owner))
            names.insert(entry.path().filename().string());
        return names;
    }
};

constexpr const char* kUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* kOtherUuid = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

TEST_F(LeftoverFilesTest, AStartRemovesPartsAndFilesNoRowNamesAndKeepsTheRest) {
    const std::string named = upload_text_file();
    const std::string u = kUuid;
    const std::string other = kOtherUuid;
    const std::set<std::string> leftovers = {
        "." + u + ".jpg.part", "." + u + "-thumb.jpg.part", u + ".jpg", u + "-thumb.jpg",
        other + ".bin",        "." + named + ".part"};
    // Not of the upload's naming, or named by a row of this owner folder only.
    const std::set<std::string> kept_foreign = {"notes.txt", ".hidden.part.txt", "0f8fad5b.jpg", other + "x.jpg"};
    for (const auto& name : leftovers) std::ofstream(attachments() / "journal_entry" / name) << "x";
    for (const auto& name : kept_foreign) std::ofstream(attachments() / "journal_entry" / name) << "x";
    fs::create_directories(attachments() / "maintenance_task");
    std::ofstream(attachments() / "maintenance_task" / named) << "a row names it under another owner";

    restart();

    std::set<std::string> expected = kept_foreign;
    expected.insert(named);
    EXPECT_EQ(files_in("journal_entry"), expected);
    EXPECT_TRUE(files_in("maintenance_task").empty());
    EXPECT_EQ(query_text("SELECT COUNT(*) FROM attachments"), "1");
}

TEST_F(LeftoverFilesTest, AnUploadUnderWayInAnotherInstanceKeepsItsFiles) {
    upload_text_file();
    const std::string written_before_its_row = std::string(kUuid) + ".jpg";
    std::ofstream(attachments() / "journal_entry" / written_before_its_row) << "x";
    {
        const auto uploading = attachments::FolderLock::shared(attachments());
        restart();
        EXPECT_TRUE(files_in("journal_entry").contains(written_before_its_row));
    }
    restart();
    EXPECT_FALSE(files_in("journal_entry").contains(written_before_its_row));
}

TEST_F(LeftoverFilesTest, AStartWithoutAnAttachmentsFolderCreatesNone) {
    restart();
    EXPECT_FALSE(fs::exists(attachments()));
}

}  // namespace
}  // namespace fennmoor::testing
