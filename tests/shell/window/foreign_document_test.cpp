// Documents that are not the app's own, in the real window, posting to the `ipc` and `shell`
// handlers: every command and service call is refused, and nothing is written, opened or set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app.hpp"
#include "ipc/json.hpp"
#include "shell/main_window.hpp"
#include "shell/window/window_support.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {
namespace {

class ForeignDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto base = tmp_.path();
        app_.app_data_folder = [base] { return std::optional(base); };
        ASSERT_TRUE(setup(app_));
        window_ = shell::MainWindow::create(app_, table_, [](const std::string&) {});
        ASSERT_TRUE(wait_for_app_page(view()));
    }

    WebKitWebView* view() const { return window_->view(); }
    std::string uri() const { return webkit_web_view_get_uri(view()); }
    std::filesystem::path data_dir() const { return tmp_.path() / kIdentifier; }

    // Shows a document of `base_uri` in the main window. The window's navigation rule refuses
    // such a load outright, so it is set aside for the load: what is under test is the channel's
    // own check of the sender, should any other document ever get into the window.
    void show_foreign_document(const std::string& base_uri) {
        const guint decide_policy = g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW);
        const auto matched = static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA);
        g_signal_handlers_block_matched(view(), matched, decide_policy, 0, nullptr, nullptr, window_.get());
        webkit_web_view_load_html(view(), "<!doctype html><title>not the app</title><p>elsewhere</p>",
                                  base_uri.c_str());
        const bool shown = spin_until([&] { return uri() == base_uri && !webkit_web_view_is_loading(view()); });
        g_signal_handlers_unblock_matched(view(), matched, decide_policy, 0, nullptr, nullptr, window_.get());
        ASSERT_TRUE(shown) << base_uri << " did not load; the view shows " << uri();
    }

    // What the handler answered the document, as its envelope's JSON text.
    std::string post(const std::string& handler, const std::string& message) {
        auto result = call_in_page(
            view(), "return await window.webkit.messageHandlers." + handler + ".postMessage(" + message + ");");
        EXPECT_TRUE(result) << result.error();
        const auto text = ipc::parse_json(result.value_or("null"));
        return text && text->is_string() ? text->get<std::string>() : result.value_or("");
    }

    std::string answer(const char* command, const char* body = "{}") {
        return ipc::answer(table_, app_, command, body).json;
    }

    TempDir tmp_;
    App app_;
    ipc::CommandTable table_ = build_command_table();
    std::unique_ptr<shell::MainWindow> window_;
};

TEST_F(ForeignDocumentTest, CommandsAndServicesFromADocumentOfAnotherOriginAreRefusedAndChangeNothing) {
    const std::string attachment =
        "fennmoor-asset://localhost" + (data_dir() / "attachments" / "journal_entry" / "page.html").string();
    const char* documents[] = {
        "http://127.0.0.1:9/farm.html",   // a web page
        "file:///tmp/page.html",          // a local file
        "about:blank",                    // a blank document of no origin
        "fennmoor://localhost.example/",  // a host that only begins like the app's
    };
    const std::string before = answer("list_journal_entries_in_range", R"({"start":"2000-01-01","end":"2100-01-01"})");
    ASSERT_EQ(before, "[]");

    for (const std::string& document : {std::string(documents[0]), std::string(documents[1]), std::string(documents[2]),
                                        std::string(documents[3]), attachment}) {
        SCOPED_TRACE(document);
        show_foreign_document(document);

        EXPECT_EQ(post("ipc", R"({cmd: 'upsert_journal_entry', args: {payload: {entry_date: '2026-03-05',
                              text: 'written from elsewhere', tags: []}}})"),
                  R"({"ok":false,"error":"Command upsert_journal_entry not allowed from this document"})");
        EXPECT_EQ(post("ipc", R"({cmd: 'get_app_info', args: {}})"),
                  R"({"ok":false,"error":"Command get_app_info not allowed from this document"})");
        EXPECT_EQ(post("shell", R"({service: 'set_title', args: {title: 'Not Fennmoor'}})"),
                  R"({"ok":false,"error":"Command set_title not allowed by ACL"})");
        EXPECT_EQ(post("shell", R"({service: 'open_dialog', args: {options: {multiple: false}}})"),
                  R"({"ok":false,"error":"Command open_dialog not allowed by ACL"})");
        EXPECT_EQ(post("shell", R"({service: 'read_text_file', args: {path: '/etc/hostname'}})"),
                  R"({"ok":false,"error":"Command read_text_file not allowed by ACL"})");

        EXPECT_EQ(answer("list_journal_entries_in_range", R"({"start":"2000-01-01","end":"2100-01-01"})"), before);
        EXPECT_STREQ(gtk_window_get_title(window_->window()), "Fennmoor");
        EXPECT_TRUE(shown_windows_besides(window_->window()).empty()) << "a dialog opened";
    }

    // The app's own page, loaded again, is answered as before.
    webkit_web_view_load_uri(view(), "fennmoor://localhost/index.html");
    ASSERT_TRUE(wait_for_app_page(view()));
    EXPECT_EQ(post("ipc", R"({cmd: 'list_journal_entries_in_range', args: {start: '2000-01-01', end: '2100-01-01'}})"),
              R"({"ok":true,"value":[]})");
}

TEST_F(ForeignDocumentTest, TheAppPageCannotFrameADocumentOfAnotherOrigin) {
    // Each framed document's script would post a journal entry; the page's policy refuses the frame.
    const std::string script =
        "<script>window.webkit.messageHandlers.ipc.postMessage({cmd: 'upsert_journal_entry', args: "
        "{payload: {entry_date: '2026-03-05', text: 'framed', tags: []}}})</script>";
    const auto page = data_dir() / "attachments" / "journal_entry" / "page.html";
    std::filesystem::create_directories(page.parent_path());
    std::ofstream(page) << script;
    const struct {
        std::string src;
        const char* refusal;  // the policy's report: its directive and the refused address
    } frames[] = {
        {"data:text/html," + script, "frame-src data"},
        {"fennmoor-asset://localhost" + page.string(), "frame-src fennmoor-asset://localhost"},
    };
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.src);
        auto refused = call_in_page(view(),
                                    "const refused = new Promise((done) => document.addEventListener("
                                    "'securitypolicyviolation', (e) => { if (e.violatedDirective === 'frame-src') "
                                    "done(e.violatedDirective + ' ' + e.blockedURI); }));"
                                    "const frame = document.createElement('iframe'); frame.src = " +
                                        ipc::dump_json(ipc::Json(frame.src)) +
                                        "; document.body.append(frame); return await refused;");
        ASSERT_TRUE(refused) << refused.error();
        EXPECT_EQ(*refused, ipc::dump_json(ipc::Json(frame.refusal)));
    }
    EXPECT_EQ(answer("list_journal_entries_in_range", R"({"start":"2000-01-01","end":"2100-01-01"})"), "[]");
}

}  // namespace
}  // namespace fennmoor::testing
