#pragma once
// The main window: a GTK window with one WebKit view that shows the embedded page from
// fennmoor://localhost/, carries the page's commands (the `ipc` handler) and shell service calls
// (the `shell` handler) to the core, and shows attachments through fennmoor-asset://localhost/.
#include <webkit2/webkit2.h>

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "app_handle.hpp"
#include "ipc/dispatch.hpp"
#include "shell/held_replies.hpp"
#include "shell/memory_at_rest.hpp"
#include "shell/owned_ref.hpp"
#include "shell/services.hpp"

namespace fennmoor::shell {

struct WindowConfig {
    const char* label = "main";
    const char* title = "Fennmoor";
    int width = 1280;
    int height = 820;
    int min_width = 1024;
    int min_height = 640;
    const char* start_uri = "fennmoor://localhost/index.html";
};

// Opens an address with the system's handler (tests put a recorder in its place).
using ExternalOpener = std::function<void(const std::string& uri)>;
void open_with_system_handler(const std::string& uri);

class MainWindow final : private ShellPlatform {
public:
    // Creates and shows the window and starts loading the start page. Requests of the page are
    // answered from the main loop only, so nothing is served before the caller's setup step,
    // which runs before the loop does.
    static std::unique_ptr<MainWindow> create(App& app, const ipc::CommandTable& table,
                                              ExternalOpener opener = open_with_system_handler,
                                              const WindowConfig& config = {});
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    GtkWindow* window() const { return window_.get(); }
    WebKitWebView* view() const { return view_.get(); }

private:
    MainWindow(App& app, const ipc::CommandTable& table, ExternalOpener opener);

    void open_dialog(const DialogOpenArgs& args, std::function<void(std::vector<std::string>)> done) override;
    void set_title(const std::string& title) override;

    static void on_app_request(WebKitURISchemeRequest* request, gpointer self);
    static void on_attachment_request(WebKitURISchemeRequest* request, gpointer self);
    static gboolean on_command(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                               gpointer self);
    static gboolean on_service(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                               gpointer self);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer self);
    static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self);
    static gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer self);
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);

    bool from_app_document(std::string_view kind, std::string_view name) const;

    App& app_;
    const ipc::CommandTable& table_;
    ExternalOpener opener_;
    ShellServices services_{*this, app_};
    MemoryAtRest memory_at_rest_{app_};
    HeldReplies held_;
    // Our own references, kept until we are destroyed and dropped in the reverse of this order:
    // the view first, then its window, then what the view was made with.
    OwnedRef<WebKitWebContext> context_;
    OwnedRef<WebKitUserContentManager> content_;
    OwnedRef<GtkWindow> window_;
    OwnedRef<WebKitWebView> view_;
};

}  // namespace fennmoor::shell
