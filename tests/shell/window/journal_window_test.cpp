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
      await waitFor(() => [...document.querySelectorAll('div')].find((s) => s.textContent === 'Entry exists'));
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

// Typed with real keys: WebKit's date editor takes a part's figures one key at a time, so a field
// whose value is written back on each key starts the part over ("11" in the month gives January).
TEST_F(JournalWindowTest, TheDateFieldTakesATypedDayAndRefusesOneAfterToday) {
    const auto box = ipc::parse_json(in_page(R"(
      location.hash = '#/journal?date=2024-05-01';
      const r = (await waitFor(() => document.querySelector('input[aria-label="Date"]'))).getBoundingClientRect();
      return [Math.round(r.left), Math.round(r.top + r.height / 2)];)"));
    ASSERT_TRUE(box);
    auto focused = [&](GType type) {
        return spin_until(
            [&] {
                GtkWidget* focus = gtk_window_get_focus(window_->window());
                return focus && G_TYPE_CHECK_INSTANCE_TYPE(focus, type);
            },
            10s);
    };
    // A click on the month opens the picker; Escape closes it and leaves the month to type in.
    click(window_->view(), int((*box)[0]) + 18, (*box)[1]);
    ASSERT_TRUE(focused(GTK_TYPE_CALENDAR));
    press_keys({"Escape"});
    ASSERT_TRUE(focused(WEBKIT_TYPE_WEB_VIEW));

    // The page's answer to keys comes a moment later: what it shows once it holds still.
    auto shown_after = [&](std::initializer_list<const char*> keys, const std::string& expected) {
        press_keys(keys);
        std::string shown;
        spin_until(
            [&] {
                shown = in_page(R"(
              const label = [...document.querySelectorAll('div')].find((d) => !d.childElementCount && /^\w+day, /.test(d.textContent));
              return [document.querySelector('input[aria-label="Date"]').value, location.hash, label.textContent];)");
                return shown == expected;
            },
            5s);
        return shown;
    };
    const std::string november_1 = R"(["2024-11-01","#/journal?date=2024-11-01","Friday, November 1, 2024"])";
    const std::string november_15 = R"(["2024-11-15","#/journal?date=2024-11-15","Friday, November 15, 2024"])";
    EXPECT_EQ(shown_after({"1", "1"}, november_1), november_1);
    EXPECT_EQ(shown_after({"Right", "1", "5"}, november_15), november_15);            // the day
    EXPECT_EQ(shown_after({"Right", "2", "0", "9", "9"}, november_15), november_15);  // a year after today
    EXPECT_TRUE(
        save_snapshot(window_->view(), std::filesystem::path(FENNMOOR_TEST_ARTIFACTS) / "journal-date-typed.png"));
}

}  // namespace
}  // namespace fennmoor::testing
