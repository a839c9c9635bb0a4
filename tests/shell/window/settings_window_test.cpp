// The settings page in the real window: "Backup now" pressed on the page copies the database over
// the window's channel into the stored folder, and the page shows where it went.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ipc/json.hpp"
#include "shell/window/app_window_support.hpp"

namespace fennmoor::testing {
namespace {

using SettingsWindowTest = AppWindowTest;

TEST_F(SettingsWindowTest, BackupNowCopiesTheDatabaseIntoTheStoredFolder) {
    // The native folder picker cannot be answered by a test, so the folder is stored over the
    // channel the picker's answer would take; the page reads it back from the core.
    // Outside the data folder, which refuses to hold its own backups.
    const TempDir outside;
    const auto target = outside.path() / "backups";
    const std::string shown = in_page(R"(
      const call = async (cmd, args) => JSON.parse(await window.webkit.messageHandlers.ipc.postMessage({ cmd, args }));
      await call('set_backup_folder', { folder: )" +
                                      ipc::dump_json(ipc::Json(target.string())) + R"( });
      location.hash = '#/settings';
      await waitFor(() => document.querySelector('[data-testid="backup-folder"]')?.textContent === )" +
                                      ipc::dump_json(ipc::Json(target.string())) + R"();
      (await waitFor(() => button('Backup now'))).click();
      const box = await waitFor(() => [...document.querySelectorAll('[role="status"]')].find((s) => s.textContent.startsWith('Saved to:')));
      return box.querySelector('.font-mono').textContent;
    )");
    const auto reply = ipc::parse_json(shown);
    ASSERT_TRUE(reply && reply->is_string()) << shown;
    const std::filesystem::path copy(reply->get<std::string>());
    EXPECT_EQ(copy.parent_path(), target);
    EXPECT_TRUE(copy.filename().string().starts_with("fennmoor-")) << shown;
    EXPECT_EQ(copy.extension(), ".db");

    std::ifstream file(copy, std::ios::binary);
    char header[16] = {};
    file.read(header, sizeof header);
    EXPECT_EQ(std::string(header, sizeof header), std::string("SQLite format 3\0", 16)) << "a database file";

    EXPECT_TRUE(save_snapshot(window_->view(), std::filesystem::path(FENNMOOR_TEST_ARTIFACTS) / "settings-window.png"));
}

}  // namespace
}  // namespace fennmoor::testing
