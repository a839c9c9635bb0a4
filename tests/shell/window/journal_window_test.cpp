// The journal page in the real window: an entry saved through the page's own controls over the
// window's channel, and a photo shown through the attachment scheme. A screenshot of the page is
// kept under test-artifacts/ for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "app.hpp"
#include "ipc/json.hpp"
#include "shell/main_window.hpp"
#include "shell/window/window_support.hpp"
#include "support/image_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {
namespace {

// Waits inside the page until `find` returns something, and gives that back.
constexpr const char* kWaitFor = R"(
  const waitFor = async (find) => {
    for (let i = 0; i < 400; i++) {
      const found = find();
      if (found) return found;
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error('not found: ' + find);
  };
  const button = (label) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === label);
)";

TEST(JournalWindowTest, SavesAnEntryAndShowsItsPhotoThroughTheAttachmentScheme) {
    TempDir tmp;
    App app;
    const auto base = tmp.path();
    app.app_data_folder = [base] { return std::optional(base); };
    ASSERT_TRUE(setup(app));
    const ipc::CommandTable table = build_command_table();
    auto window = shell::MainWindow::create(app, table, [](const std::string&) {});
    ASSERT_TRUE(wait_for_app_page(window->view()));
    auto in_page = [&](const std::string& body) {
        auto result = call_in_page(window->view(), kWaitFor + body);
        EXPECT_TRUE(result) << result.error();
        return result.value_or("");
    };

    // Typed as the page takes typing (React reads the element's own value setter), saved with
    // the page's Save button, over the window's channel to the core.
    EXPECT_EQ(in_page(R"(
      location.hash = '#/journal?date=2024-05-01';
      const text = await waitFor(() => document.querySelector('textarea[aria-label="Entry"]'));
      Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(text, 'Lambing started');
      text.dispatchEvent(new Event('input', { bubbles: true }));
      (await waitFor(() => button('Save'))).click();
      await waitFor(() => [...document.querySelectorAll('span')].find((s) => s.textContent === 'Entry exists'));
      const stored = JSON.parse(await window.webkit.messageHandlers.ipc.postMessage(
        { cmd: 'get_journal_entry_by_date', args: { date: '2024-05-01' } }));
      return [stored.value.text, document.querySelector('[aria-label="Entry"]').value];
    )"),
              R"(["Lambing started","Lambing started"])");

    // The window's picker is a native dialog no test can answer, so the photo is uploaded over
    // the same channel the panel uses; the page then shows it from the attachment scheme.
    const auto photo = tmp.path() / "lambs.jpg";
    write_image(photo, {.width = 640, .height = 480});
    EXPECT_EQ(in_page(R"(
      const call = async (cmd, args) => JSON.parse(await window.webkit.messageHandlers.ipc.postMessage({ cmd, args }));
      const entry = (await call('get_journal_entry_by_date', { date: '2024-05-01' })).value;
      const upload = await call('upload_attachment',
        { entityType: 'journal_entry', entityId: entry.id, sourcePath: )" +
                      ipc::dump_json(ipc::Json(photo.string())) + R"( });
      return upload.ok;
    )"),
              "true");
    webkit_web_view_reload(window->view());
    ASSERT_TRUE(spin_until([&] { return !webkit_web_view_is_loading(window->view()); }));
    const std::string shown = in_page(R"(
      const img = await waitFor(() => document.querySelector('img[alt="lambs.jpg"]'));
      img.scrollIntoView();
      await waitFor(() => img.complete);
      return [img.src.startsWith('fennmoor-asset://localhost/'), img.src.endsWith('-thumb.jpg'), img.naturalWidth];
    )");
    EXPECT_EQ(shown, "[true,true,200]");

    EXPECT_TRUE(save_snapshot(window->view(), std::filesystem::path(FENNMOOR_TEST_ARTIFACTS) / "journal-window.png"));
}

}  // namespace
}  // namespace fennmoor::testing
