// Closing the real window with text typed in the journal and not saved: the window asks the page,
// which stores the text first; a page whose save fails keeps the window open with the message,
// and a page that does not answer does not keep it open for good.
#include <gtest/gtest.h>

#include <unistd.h>

#include "ipc/json.hpp"
#include "shell/close_request.hpp"
#include "shell/window/app_window_support.hpp"

namespace fennmoor::testing {
namespace {

class WindowCloseTest : public AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        g_signal_connect(window_->window(), "destroy",
                         G_CALLBACK(+[](GtkWidget*, gpointer closed) { *static_cast<bool*>(closed) = true; }),
                         &closed_);
    }

    // Text typed into the day's entry as the page takes typing, not saved.
    void type_into_day(const std::string& date, const std::string& text) {
        in_page("location.hash = '#/journal?date=" + date + R"(';
          const entry = await waitFor(() => document.querySelector('textarea[aria-label="Entry"]'));
          Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(entry, )" +
                ipc::dump_json(ipc::Json(text)) + R"();
          entry.dispatchEvent(new Event('input', { bubbles: true }));
          await waitFor(() => !button('Save').disabled);
        )");
    }

    // The window's close button, as the window manager passes it on.
    void press_close() { ASSERT_TRUE(close_x_window(getpid())); }

    ipc::Json stored(const std::string& date) {
        const auto reply = ipc::answer(table_, app_, "get_journal_entry_by_date", R"({"date":")" + date + R"("})");
        EXPECT_TRUE(reply.ok) << reply.json;
        return ipc::parse_json(reply.json).value_or(ipc::Json());
    }

    void refuse_journal_writes() {
        ASSERT_TRUE(app_.db->with_conn([](db::Connection& conn) {
            return conn.exec(
                "CREATE TRIGGER refuse_journal BEFORE INSERT ON journal_entries "
                "BEGIN SELECT RAISE(ABORT, 'journal is read-only'); END;");
        }));
    }

    bool closed_ = false;
};

TEST_F(WindowCloseTest, StoresTheTextTypedAndNotSavedBeforeTheWindowCloses) {
    type_into_day("2024-05-01", "Lambing started\nTwo ewes, three lambs");
    EXPECT_TRUE(stored("2024-05-01").is_null());
    press_close();
    ASSERT_TRUE(spin_until([&] { return closed_; }));
    EXPECT_EQ(stored("2024-05-01")["text"], "Lambing started\nTwo ewes, three lambs");
}

TEST_F(WindowCloseTest, AWindowWithNothingUnsavedClosesWithoutAWrite) {
    in_page("location.hash = '#/journal?date=2024-05-02'; await waitFor(() => document.querySelector('textarea'));");
    press_close();
    ASSERT_TRUE(spin_until([&] { return closed_; }));
    EXPECT_TRUE(stored("2024-05-02").is_null());
}

TEST_F(WindowCloseTest, AFailedSaveKeepsTheWindowOpenWithItsMessageUntilItIsClosedAgain) {
    type_into_day("2024-05-03", "Fence mended");
    refuse_journal_writes();
    press_close();
    // The page's answer comes before the reply to any later call into it.
    EXPECT_EQ(in_page(R"(
      const line = await waitFor(() => [...document.querySelectorAll('[role="alert"]')].find((p) => /journal is read-only/.test(p.textContent)));
      return [line.textContent.startsWith('database error: '), document.querySelector('textarea').value, location.hash];)"),
              R"([true,"Fence mended","#/journal?date=2024-05-03"])");
    EXPECT_FALSE(closed_);
    EXPECT_TRUE(stored("2024-05-03").is_null());

    // Asked again with the same edits, the window closes: a save that cannot succeed must not
    // hold it open for good.
    press_close();
    ASSERT_TRUE(spin_until([&] { return closed_; }));
}

TEST_F(WindowCloseTest, APageThatDoesNotAnswerLetsTheWindowCloseAfterTheBound) {
    // A promise the page keeps, so that WebKit's wait for it is never given up.
    in_page("window.neverAnswered = new Promise(() => {}); window.fennmoorBeforeClose = () => window.neverAnswered;");
    press_close();
    ASSERT_TRUE(spin_until([&] { return closed_; }, shell::kCloseAnswerBound + 20s));
}

}  // namespace
}  // namespace fennmoor::testing
