// Answers that reach the page after a native dialog has kept it quiet for a while. WebKit reads
// the value of every reply with the JavaScript context it shares for script messages in this
// process, and lets that context go after 10 s without use; the next one it makes is in a context
// group of its own, and a value of one group read in another is undefined behaviour (the window
// crashed on it). A late reply must be made in the context WebKit reads it with.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>

#include "shell/window/app_window_support.hpp"

namespace {

// What WebKit does with the replies, watched from here: the contexts it makes, and those it has
// to make while a reply is handed to it, which means the reply's value came from a context it no
// longer holds.
int contexts_made = 0;
int contexts_made_while_handing_over = 0;
// When WebKit last used its context for a reply: each one counts as use, and the 10 s run from it.
std::chrono::steady_clock::time_point last_reply = std::chrono::steady_clock::now();

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" JSGlobalContextRef JSGlobalContextCreate(JSClassRef global_class) {
    static const auto create = real<JSGlobalContextRef (*)(JSClassRef)>("JSGlobalContextCreate");
    ++contexts_made;
    return create(global_class);
}

extern "C" void webkit_script_message_reply_return_value(WebKitScriptMessageReply* reply, JSCValue* value) {
    static const auto hand_over =
        real<void (*)(WebKitScriptMessageReply*, JSCValue*)>("webkit_script_message_reply_return_value");
    const int before = contexts_made;
    hand_over(reply, value);
    last_reply = std::chrono::steady_clock::now();
    if (contexts_made != before) ++contexts_made_while_handing_over;
}

namespace fennmoor::testing {
namespace {

using LateReplyTest = AppWindowTest;

// Longer than WebKit keeps its shared context without use, by a margin for a slow machine.
constexpr auto kQuiet = 12s;

TEST_F(LateReplyTest, AChooserAnsweredAfterWebKitLetItsContextGoIsRepliedInTheContextWebKitReadsWith) {
    in_page(R"(
      window.answers = [];
      window.webkit.messageHandlers.shell.postMessage({ service: 'dialog_open', args: { directory: true, multiple: false } })
        .then((r) => window.answers.push(String(r)), (e) => window.answers.push('rejected: ' + e));
      return null;)");
    GtkWindow* chooser = nullptr;
    ASSERT_TRUE(spin_until([&] { return (chooser = shown_file_chooser(window_->window())); }, 10s))
        << "the folder chooser opens";

    // Nothing reaches the page or comes from it while the chooser is open, as when a person looks
    // for a folder; the main loop keeps turning. The quiet is counted from the page's last reply,
    // not from the chooser: on a loaded machine the page's first reads were still being answered
    // after it opened, and WebKit then kept its context past a fixed wait.
    ASSERT_TRUE(spin_until([] { return std::chrono::steady_clock::now() - last_reply >= kQuiet; }, 5 * kQuiet))
        << "the page kept asking while the chooser was open";
    const int made_before_answer = contexts_made;
    contexts_made_while_handing_over = 0;
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);

    // Many replies after it, enough for the collector to run over what they leave behind.
    const std::string after = in_page(R"(
      await waitFor(() => window.answers.length > 0);
      let failed = 0;
      for (let i = 0; i < 2000; i++) {
        const reply = JSON.parse(await window.webkit.messageHandlers.ipc.postMessage({ cmd: 'get_app_info', args: {} }));
        if (!reply.ok) failed++;
      }
      return [window.answers, failed];)");
    EXPECT_EQ(after, R"([["{\"ok\":true,\"value\":null}"],0])");
    EXPECT_GT(contexts_made, made_before_answer) << "WebKit let its context go while the chooser was open";
    EXPECT_EQ(contexts_made_while_handing_over, 0) << "a reply was made in a context WebKit had let go";
}

}  // namespace
}  // namespace fennmoor::testing
