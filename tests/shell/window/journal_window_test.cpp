// The journal page in the real window: an entry saved through the page's own controls over the
// window's channel, and a photo shown through the attachment scheme. A screenshot of the page is
// kept under test-artifacts/ for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "ipc/json.hpp"
#include "shell/window/app_window_support.hpp"
#include "support/image_fixtures.hpp"

namespace fennmoor::testing {
namespace {

using JournalWindowTest = AppWindowTest;

TEST_F(JournalWindowTest, SavesAnEntryAndShowsItsPhotoThroughTheAttachmentScheme) {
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
    const auto photo = tmp_.path() / "lambs.jpg";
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
    webkit_web_view_reload(window_->view());
    ASSERT_TRUE(spin_until([&] { return !webkit_web_view_is_loading(window_->view()); }));
    const std::string shown = in_page(R"(
      const img = await waitFor(() => document.querySelector('img[alt="lambs.jpg"]'));
      img.scrollIntoView();
      await waitFor(() => img.complete);
      return [img.src.startsWith('fennmoor-asset://localhost/'), img.src.endsWith('-thumb.jpg'), img.naturalWidth];
    )");
    EXPECT_EQ(shown, "[true,true,200]");

    EXPECT_TRUE(save_snapshot(window_->view(), std::filesystem::path(FENNMOOR_TEST_ARTIFACTS) / "journal-window.png"));
}

}  // namespace
}  // namespace fennmoor::testing
