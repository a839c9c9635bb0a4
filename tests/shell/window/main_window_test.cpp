/*
 * Opens a real application window on a fresh temporary folder for each fixture test and compares
 * what the page, GTK and the disk show with what the core answers. The tests run JavaScript
 * through in_page, which gives back the returned value as JSON text, so a string from the page
 * arrives with its quotes. Commands are also put straight to the command table to work out the
 * expected reply. Waiting is done by running the main loop, because the page can answer only while
 * that loop turns. Links handed to the system are recorded in a list instead of being launched.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app.hpp"
#include "ipc/json.hpp"
#include "shell/assets.hpp"
#include "shell/display.hpp"
#include "shell/envelope.hpp"
#include "shell/main_window.hpp"
#include "shell/window/window_support.hpp"
#include "support/payloads.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {
namespace {

// A 1×1 PNG, enough for the page to decode an attachment image.
constexpr unsigned char kPixel[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                                    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                                    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
                                    0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
                                    0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The members are destroyed in reverse order, so the window goes first, while the app, the command
// table and the list its callback writes to are still there. Keep window_ last.
class MainWindowTest : public ::testing::Test {
protected:
    // The folder callback must be in place before setup runs, since that is how the app is pointed
    // at the temporary folder. A fatal failure here, or in open_window, makes GoogleTest skip the
    // test body.
    void SetUp() override {
        const auto base = tmp_.path();
        app_.app_data_folder = [base] { return std::optional(base); };
        ASSERT_TRUE(setup(app_));
        open_window();
    }

    // Kept apart from SetUp so that a test can open a second window over the same app and data. It
    // returns only after the page has loaded or the wait has failed, so in_page can be used
    // straight after it.
    void open_window() {
        window_ = shell::MainWindow::create(app_, table_, [this](const std::string& uri) { opened_.push_back(uri); });
        ASSERT_TRUE(wait_for_app_page(window_->view()));
    }

    // The body runs as an async function, so it may use await and must return its result. A failed
    // call is recorded without ending the test and gives an empty string, which no JSON value
    // equals. The error is read only when the check fails.
    std::string in_page(const std::string& body) {
        auto result = call_in_page(window_->view(), body);
        EXPECT_TRUE(result) << result.error();
        return result.value_or("");
    }

    std::string uri() const { return webkit_web_view_get_uri(window_->view()); }
    std::filesystem::path data_dir() const { return tmp_.path() / "com.brackmerefarm.fennmoor"; }

    TempDir tmp_;
    App app_;
    ipc::CommandTable table_ = build_command_table();
    std::vector<std::string> opened_;
    std::unique_ptr<shell::MainWindow> window_;
};

TEST_F(MainWindowTest, TheWindowHasItsConfiguredTitleAndSizes) {
    EXPECT_STREQ(gtk_window_get_title(window_->window()), "Fennmoor");
    EXPECT_STREQ(gtk_widget_get_name(GTK_WIDGET(window_->window())), "main");
    int width = 0, height = 0;
    gtk_window_get_size(window_->window(), &width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 820);
    EXPECT_EQ(uri(), "fennmoor://localhost/index.html");
}

TEST_F(MainWindowTest, ACommandFromThePageComesBackAsTheCoreAnswersIt) {
    // The envelope is itself JSON text, and in_page encodes the page's string once more. The
    // expected side therefore goes through json_text: {"ok":true} is compared as "{\"ok\":true}".
    const std::string expected = shell::envelope(ipc::answer(table_, app_, "get_app_info", "{}"));
    EXPECT_EQ(in_page("return await window.webkit.messageHandlers.ipc.postMessage({cmd: 'get_app_info', args: {}});"),
              json_text(expected));
    const auto info = ipc::parse_json(expected);
    ASSERT_TRUE(info);
    EXPECT_EQ((*info)["value"]["schema_version"], 7);
}

TEST_F(MainWindowTest, ALongReplyIsFetchedOnceFromTheAppScheme) {
    // The phrase is 29 bytes in UTF-8, its dash taking three, so the loop stops after 10345 rounds
    // at 300005 bytes. The dash also shows whether text outside ASCII survives the fetch.
    std::string text;
    while (text.size() < 300'000) text += "Fence mended, ewes moved — ";
    const auto saved = ipc::answer(table_, app_, "upsert_journal_entry",
                                   payload_args(journal_entry_payload({{"entry_date", "2026-03-05"}, {"text", text}})));
    ASSERT_TRUE(saved.ok) << saved.json;
    // Worked out by asking the table directly, so the text fetched by the page can be compared
    // whole, envelope included.
    const std::string expected =
        shell::envelope(ipc::answer(table_, app_, "get_journal_entry_by_date", R"({"date":"2026-03-05"})"));
    // The short reply carries just ok and held, the latter being 32 hex digits that name the
    // stored text. The first fetch gives 200 and the full envelope. The second gives 404 because
    // the first used the reply up, and an invented name gives 404 too.
    EXPECT_EQ(in_page(R"(
      const reply = JSON.parse(await window.webkit.messageHandlers.ipc.postMessage(
        { cmd: 'get_journal_entry_by_date', args: { date: '2026-03-05' } }));
      const first = await fetch('/replies/' + reply.held);
      const again = await fetch('/replies/' + reply.held);
      const guessed = await fetch('/replies/' + '0'.repeat(32));
      return [Object.keys(reply), /^[0-9a-f]{32}$/.test(reply.held), first.status, await first.text(), again.status,
              guessed.status];)"),
              ipc::dump_json(ipc::Json::array({ipc::Json::array({"ok", "held"}), true, 200, expected, 404, 404})));

    // The page itself reads such a reply, through its reply worker, and shows the entry whole.
    EXPECT_EQ(in_page(std::string(kPageHelpers) + R"(
      location.hash = '#/journal?date=2026-03-05';
      const entry = await waitFor(() => document.querySelector('textarea[aria-label="Entry"]'));
      await waitFor(() => entry.value.length > 0);
      return entry.value === )" +
                      ipc::dump_json(ipc::Json(text)) + ";"),
              "true");
}

TEST_F(MainWindowTest, ErrorsReachThePageAsBareStringsInTheEnvelope) {
    // Each call is the part after "window.webkit.messageHandlers.", so a case chooses its own
    // channel, ipc or shell. A null envelope means the exact reply is not compared, just that it
    // reports success.
    const struct {
        const char* call;
        const char* envelope;
    } cases[] = {
        {"ipc.postMessage({cmd: 'list_bed', args: {}})", R"({"ok":false,"error":"Command list_bed not found"})"},
        {"ipc.postMessage({cmd: 'get_app_info'})", nullptr},  // no args at all still reaches the command
        {"shell.postMessage({service: 'open_url', args: {url: 'https://example.com'}})",
         R"({"ok":false,"error":"Command open_url not allowed by ACL"})"},
        {"shell.postMessage({service: 'read_text_file', args: {path: '/etc/passwd'}})",
         R"({"ok":false,"error":"forbidden path: /etc/passwd was not picked in an open dialog"})"},
    };
    for (const auto& c : cases) {
        const std::string reply = in_page("return await window.webkit.messageHandlers." + std::string(c.call) + ";");
        if (c.envelope)
            EXPECT_EQ(reply, json_text(c.envelope)) << c.call;
        else
            EXPECT_NE(reply.find(R"(\"ok\":true)"), std::string::npos) << reply;
    }
}

TEST_F(MainWindowTest, ThePageSetsTheWindowTitleThroughTheShell) {
    // The stylesheet is a document of the app's origin that runs none of the page's script, so the
    // page's own start-up (it sets the title from the farm profile) cannot overwrite the test's title.
    for (const shell::EmbeddedAsset& asset : shell::embedded_assets()) {
        if (asset.path.ends_with(".css")) {
            webkit_web_view_load_uri(window_->view(), ("fennmoor://localhost/" + std::string(asset.path)).c_str());
        }
    }
    // The address can change before the document has arrived, so both conditions are awaited.
    // Script run too early could still land in the page being left.
    ASSERT_TRUE(spin_until([&] { return uri().ends_with(".css") && !webkit_web_view_is_loading(window_->view()); }));
    EXPECT_EQ(in_page("return await window.webkit.messageHandlers.shell.postMessage("
                      "{service: 'set_title', args: {title: 'Fennmoor · Brackmere Farm'}});"),
              json_text(R"({"ok":true,"value":null})"));
    EXPECT_STREQ(gtk_window_get_title(window_->window()), "Fennmoor · Brackmere Farm");
}

TEST_F(MainWindowTest, ThePageIsServedFromTheAppOriginWithItsPolicyAndRoutesFallBackToIt) {
    EXPECT_EQ(in_page("return location.origin;"), R"("fennmoor://localhost")");
    EXPECT_EQ(in_page("return document.title;"), R"("Zarvik's Fennmoor App")");
    // The path names a route of the page, not a file. The answer must still be the HTML page,
    // recognised by its root element, with status 200 and the policy header.
    EXPECT_EQ(in_page("const r = await fetch('/journal'); const t = await r.text();"
                      "return [r.status, r.headers.get('content-type'), r.headers.get('content-security-policy'),"
                      "t.includes('id=\"root\"')];"),
              "[200,\"text/html; charset=utf-8\"," + json_text(std::string(shell::kContentSecurityPolicy)) + ",true]");
    // The policy is in force: an inline script added by the page does not run.
    EXPECT_EQ(in_page("window.ran = false; const s = document.createElement('script');"
                      "s.textContent = 'window.ran = true'; document.body.append(s);"
                      "await new Promise(r => setTimeout(r, 50)); return window.ran;"),
              "false");
}

TEST_F(MainWindowTest, AScriptNavigatingToHttpsLeavesThePageWhereItIs) {
    in_page("location.href = 'https://example.com/'; return null;");
    // Nothing is expected to happen, so there is no condition to wait for. The pause gives a wrong
    // navigation or launch time to show itself.
    spin_for(300ms);
    EXPECT_EQ(uri(), "fennmoor://localhost/index.html");
    EXPECT_TRUE(opened_.empty()) << "a script alone never opens the system's handler";
    // The address above comes from the view; this one comes from script, which shows that the page
    // is still alive and answering.
    EXPECT_EQ(in_page("return location.origin;"), R"("fennmoor://localhost")");
}

TEST_F(MainWindowTest, ExternalLinksOpenWithTheSystemHandlerAndTheRestStayInThePage) {
    // Clicking an anchor is a link activation, unlike the assignment to location in the test
    // before. With blank set the link asks for a new window, which reaches the view by another
    // route than a plain navigation.
    auto click = [&](const std::string& href, bool blank) {
        in_page("const a = document.createElement('a'); a.href = '" + href + "';" +
                (blank ? "a.target = '_blank';" : "") + "document.body.append(a); a.click(); a.remove(); return null;");
        spin_for(200ms);
    };
    click("https://example.com/blank", true);
    click("mailto:someone@example.com", false);
    click("file:///etc/passwd", true);
    click("file:///etc/hostname", false);
    // The list is compared in order. The https and mailto links were handed over, while the two
    // file links were neither handed over nor followed, whether or not they asked for a new
    // window.
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://example.com/blank", "mailto:someone@example.com"}));
    EXPECT_EQ(uri(), "fennmoor://localhost/index.html");
}

// Needs no window, so it does without the fixture. The three assertions come first because finding
// a variable absent from the child's environment proves something only if this process has it.
TEST(SystemHandlerLaunch, AProgramStartedForTheUserHasNoneOfTheWindowsOwnSettings) {
    // The test entry opened the display as the program does; "disabled:" names no bus only when
    // none could be reached (xvfb-run without a session bus).
    ASSERT_STREQ(g_getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), "1");
    ASSERT_STREQ(g_getenv("GDK_GL"), "disable");
    ASSERT_NE(g_getenv("WEBKIT_WEB_RENDER_DEVICE_FILE"), nullptr);
    const bool bus_disabled = g_strcmp0(g_getenv("DBUS_SESSION_BUS_ADDRESS"), "disabled:") == 0;
    GAppLaunchContext* context = shell::launch_context_for_other_programs();
    gchar** environment = g_app_launch_context_get_environment(context);
    for (const char* name : {"WEBKIT_DISABLE_DMABUF_RENDERER", "GDK_GL", "WEBKIT_WEB_RENDER_DEVICE_FILE"}) {
        EXPECT_EQ(g_environ_getenv(environment, name), nullptr) << name;
    }
    if (bus_disabled) EXPECT_EQ(g_environ_getenv(environment, "DBUS_SESSION_BUS_ADDRESS"), nullptr);
    // Shows that the environment was filtered and not simply emptied.
    EXPECT_NE(g_environ_getenv(environment, "HOME"), nullptr);
    // The array returned for the context is a copy owned by the caller.
    g_strfreev(environment);
    g_object_unref(context);
}

TEST_F(MainWindowTest, AttachmentImagesShowOnlyFromInsideTheDataDirectory) {
    const auto inside = data_dir() / "attachments" / "journal_entry" / "pixel.png";
    const auto outside = tmp_.path() / "pixel.png";
    std::filesystem::create_directories(inside.parent_path());
    // Both files hold the same bytes, so a difference in loading can come only from where they
    // lie.
    for (const auto& path : {inside, outside}) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(kPixel), sizeof kPixel);
    }
    // Gives the image's width, 1 for the test pixel, or -1 when loading fails. The handlers are
    // set before src so that neither outcome is missed. The path is encoded as one component, its
    // slashes as %2F, so the URL parser does not fold the ".." steps away before the window sees
    // them.
    auto load = [&](const std::filesystem::path& path) {
        return in_page(
            "const img = new Image();"
            "const done = new Promise(r => { img.onload = () => r(img.naturalWidth); img.onerror = () => r(-1); });"
            "img.src = 'fennmoor-asset://localhost/' + encodeURIComponent(" +
            json_text(path.string()) + "); return await done;");
    };
    EXPECT_EQ(load(inside), "1");
    EXPECT_EQ(load(outside), "-1");
    // This path begins with the data directory, yet three steps up from journal_entry lead to the
    // same file as outside. A check of the leading text alone would let it through.
    EXPECT_EQ(load(data_dir() / "attachments" / "journal_entry" / ".." / ".." / ".." / "pixel.png"), "-1");
}

TEST_F(MainWindowTest, ADownloadReplacesASameNameFileInTheDownloadFolder) {
    // GLib takes the home directory from HOME, which the test entry points at a temporary folder.
    const auto folder = std::filesystem::path(g_get_home_dir()) / "Downloads";
    std::filesystem::create_directories(folder);
    const auto target = folder / "garden-plan-2025.png";
    std::ofstream(target) << "an older plan";
    // The suggested name tries to climb out with "../", but the file is still expected inside the
    // download folder.
    in_page(
        "const url = URL.createObjectURL(new Blob(['the new plan'], {type: 'image/png'}));"
        "const a = document.createElement('a'); a.href = url; a.download = '../garden-plan-2025.png';"
        "document.body.append(a); a.click(); a.remove(); return null;");
    auto content = [&] {
        std::ifstream in(target);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The file exists from the start with the older text, so its presence would say nothing. Its
    // content is read again on each turn until the download has replaced it.
    EXPECT_TRUE(spin_until([&] { return content() == "the new plan"; })) << content();
    EXPECT_EQ(uri(), "fennmoor://localhost/index.html");
}

TEST_F(MainWindowTest, LocalStorageSurvivesARestartAndStaysOutsideTheDataDirectory) {
    in_page("localStorage.setItem('fennmoor-theme', 'dark'); return null;");
    // The old window must be gone before the next one opens, or the value could come from the
    // running page and not from disk.
    window_.reset();
    spin_for(500ms);  // the old view's storage is written as its web process ends
    open_window();
    EXPECT_EQ(in_page("return localStorage.getItem('fennmoor-theme');"), R"("dark")");
    // The prefix also admits the side files that SQLite keeps next to its database. Any other name
    // means that web storage has leaked into the data directory.
    for (const auto& entry : std::filesystem::directory_iterator(data_dir())) {
        const auto name = entry.path().filename().string();
        EXPECT_TRUE(name == "logs" || name == "attachments" || name.starts_with("fennmoor.db")) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(tmp_.path() / "com.brackmerefarm.fennmoor.webview"));
}

}  // namespace
}  // namespace fennmoor::testing
