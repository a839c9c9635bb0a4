// What a screen reader hears in the real window: the accessibility tree over AT-SPI, as another
// process reads it from this one (fennmoor-accessibility-tree), against the text the page shows.
// It needs an accessibility bus (the window tests' run under dbus-run-session gives one).
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ipc/json.hpp"
#include "shell/window/app_window_support.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;

// Roles a person acts on, which a screen reader announces by name.
const std::set<std::string> kInteractiveRoles = {
    "push button",     "toggle button",   "link",        "entry",    "password text", "check box",
    "radio button",    "combo box",       "spin button", "slider",   "menu",          "menu item",
    "check menu item", "radio menu item", "page tab",    "list box", "tree item",     "date editor",
};

// The text of every rendered text node of the page, each once, in the spaces the reader hears
// (runs of white space as one). Text in an `aria-hidden` or inert subtree is left out, as is a
// select's options: the select shows only the chosen one, and the popup that lists them is native.
constexpr const char* kShownTexts = R"(
  const shown = new Set();
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.data.replace(/\s+/g, ' ').trim();
    const parent = node.parentElement;
    if (!text || !parent || parent.closest('[aria-hidden="true"], [inert], option, script, style')) continue;
    if (getComputedStyle(parent).visibility !== 'visible') continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    if (range.getClientRects().length) shown.add(text);
  }
  return [...shown];
)";

struct View {
    const char* name;
    // Opens the view and waits until it shows what it holds.
    const char* open;
};

const View kViews[] = {
    {"dashboard", R"(
      location.hash = '#/';
      await waitFor(() => document.querySelector('h1')?.textContent.startsWith('Welcome to'));
      await waitFor(() => document.body.textContent.includes('Size on disk'));)"},
    {"journal", R"(
      location.hash = '#/journal?date=2024-05-02';
      await waitFor(() => document.body.textContent.includes('Entry exists'));)"},
    {"garden", R"(
      location.hash = '#/garden';
      await waitFor(() => document.body.textContent.includes('North bed'));)"},
    {"transactions", R"(
      location.hash = '#/finance/transactions';
      await waitFor(() => /^\$[1-9]/.test(document.querySelector('[data-testid="sum-out"]')?.textContent ?? ''));)"},
    {"new-transaction-dialog", R"(
      location.hash = '#/finance/transactions';
      (await waitFor(() => button('New transaction'))).click();
      await waitFor(() => document.querySelector('[role="dialog"]'));)"},
};

std::string folded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // U+FFFC stands in a node's text for each child object.
        if (text.compare(i, 3, "\xEF\xBF\xBC") == 0) {
            out += ' ';
            i += 2;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c)) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += static_cast<char>(std::tolower(c));
        }
    }
    return out;
}

class AccessibilityTreeTest : public AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        if (HasFailure()) return;
        // A little of each view's own records, so that each shows its rows and sums.
        in_page(R"(
          const call = async (cmd, args) => {
            const reply = JSON.parse(await window.webkit.messageHandlers.ipc.postMessage({ cmd, args }));
            if (!reply.ok) throw new Error(cmd + ': ' + reply.error);
          };
          await call('upsert_journal_entry', { payload: )" +
                ipc::dump_json(journal_entry_payload(
                    {{"entry_date", "2024-05-02"}, {"text", "Frost on the kale"}, {"tags", {"frost"}}})) +
                R"( });
          // The page shows this month's transactions, by the local calendar.
          const now = new Date();
          const firstOfMonth = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-01`;
          for (const [amount, direction, description] of [[42933.86, 'out', 'Barn roof'], [10712.51, 'in', 'Lamb sales']]) {
            await call('upsert_financial_transaction', { payload: { ...)" +
                ipc::dump_json(financial_transaction_payload({{"category", "supplies"}})) +
                R"(, date: firstOfMonth, amount, description, direction } });
          }
          await call('upsert_bed', { payload: )" +
                ipc::dump_json(bed_payload({{"name", "North bed"}})) + R"( });
          return true;)");
    }

    // The tree as another process reads it over AT-SPI, while this one answers its questions.
    Json read_tree() {
        const std::string pid = std::to_string(::getpid());
        GError* error = nullptr;
        GSubprocess* reader = g_subprocess_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE, &error,
                                               FENNMOOR_ACCESSIBILITY_TREE_READER, pid.c_str(), nullptr);
        if (!reader) {
            ADD_FAILURE() << error->message;
            g_error_free(error);
            return Json::array();
        }
        struct Reply {
            bool done = false;
            std::string out;
        } reply;
        g_subprocess_communicate_utf8_async(
            reader, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* reply = static_cast<Reply*>(data);
                char* out = nullptr;
                if (g_subprocess_communicate_utf8_finish(G_SUBPROCESS(source), result, &out, nullptr, nullptr) && out) {
                    reply->out = out;
                }
                g_free(out);
                reply->done = true;
            },
            &reply);
        const bool done = spin_until([&] { return reply.done; }, 120s);
        const bool read = done && g_subprocess_get_if_exited(reader) && g_subprocess_get_exit_status(reader) == 0;
        if (!done) g_subprocess_force_exit(reader);
        spin_until([&] { return reply.done; }, 10s);
        g_object_unref(reader);
        EXPECT_TRUE(read) << "the reader could not read the tree";
        return ipc::parse_json(reply.out).value_or(Json::array());
    }

    // What of `view` the tree lacks: each shown text that no node's name or text holds, and each
    // interactive node without a name but a select's native popup and its items, whose names
    // WebKit leaves empty.
    std::vector<std::string> lacking(const View& view) {
        in_page(std::string(view.open) + "\nreturn true;");
        const Json texts = ipc::parse_json(in_page(kShownTexts)).value_or(Json::array());
        EXPECT_FALSE(texts.empty()) << view.name;
        std::vector<std::string> lacks;
        // WebKit builds the page's tree a moment after the page changes: of a few readings, the
        // one that holds the most is taken.
        for (int reading = 0; reading < 3; ++reading) {
            spin_for(300ms);
            std::string heard;
            std::vector<std::string> now;
            for (const auto& node : read_tree()) {
                const std::string name = folded(node["name"].get<std::string>());
                const std::string role = node["role"].get<std::string>();
                heard += name + '\n' + folded(node["text"].get<std::string>()) + '\n';
                if (kInteractiveRoles.contains(role) && name.empty() && !node["inCombo"].get<bool>()) {
                    now.push_back("an unnamed " + role + " \"" + node["text"].get<std::string>() + '"');
                }
            }
            for (const auto& text : texts) {
                if (!heard.contains(folded(text.get<std::string>()))) now.push_back(text.get<std::string>());
            }
            if (reading == 0 || now.size() < lacks.size()) lacks = now;
            if (lacks.empty()) break;
        }
        save_snapshot(window_->view(), std::filesystem::path(FENNMOOR_TEST_ARTIFACTS) /
                                           ("accessibility-" + std::string(view.name) + ".png"));
        return lacks;
    }
};

TEST_F(AccessibilityTreeTest, EveryShownTextAndEveryControlsNameReachesTheTreeOnEachView) {
    for (const auto& view : kViews) {
        EXPECT_EQ(lacking(view), std::vector<std::string>{}) << view.name;
    }
}

}  // namespace
}  // namespace fennmoor::testing
