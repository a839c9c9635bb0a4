#include "shell/main_window.hpp"

#include <libsoup/soup.h>

#include <filesystem>
#include <optional>

#include "app_dir.hpp"
#include "error.hpp"
#include "freed_memory.hpp"
#include "log/logging.hpp"
#include "shell/assets.hpp"
#include "shell/attachment_path.hpp"
#include "shell/close_request.hpp"
#include "shell/context_menu.hpp"
#include "shell/display.hpp"
#include "shell/envelope.hpp"
#include "shell/held_replies.hpp"
#include "shell/navigation.hpp"
#include "shell/open_dialog.hpp"
#include "shell/owned_ref.hpp"
#include "shell/script_dialog.hpp"

namespace fennmoor::shell {
namespace {

void log_shell(std::string_view target, logging::Level level, std::string_view message,
               std::initializer_list<logging::Field> fields = {}) {
    logging::emit(target, level, message, fields);
}

// WebKit's own website data (the page's local storage) beside the data directory, not in it: the
// data directory holds only what the program owns, and the attachment scheme never reaches it.
WebKitWebsiteDataManager* website_data_manager(const App& app) {
    const auto folder = app.app_data_folder();
    if (!folder) return webkit_website_data_manager_new_ephemeral();  // the setup step fails right after
    const std::string name = std::string(kIdentifier) + ".webview";
    const std::string data = (*folder / name).string();
    const std::string cache = (std::filesystem::path(g_get_user_cache_dir()) / name).string();
    return webkit_website_data_manager_new("base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(),
                                           nullptr);
}

std::filesystem::path download_folder() {
    if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return dir;
    return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

// The body's own buffer, handed to WebKit without a copy: the page's script is most of a megabyte.
GBytes* bytes_taking(std::string body) {
    auto* owned = new std::string(std::move(body));
    return g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer data) { delete static_cast<std::string*>(data); }, owned);
}

void finish(WebKitURISchemeRequest* request, int status, const char* reason, std::string body, const char* media_type,
            std::optional<std::string_view> policy) {
    const gsize size = body.size();
    g_autoptr(GBytes) bytes = bytes_taking(std::move(body));
    g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
    g_autoptr(WebKitURISchemeResponse) response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    if (media_type) {
        // Both: the response's own type drives WebKit's loader, the header is what the page sees.
        webkit_uri_scheme_response_set_content_type(response, media_type);
        soup_message_headers_append(headers, "Content-Type", media_type);
    }
    if (policy) soup_message_headers_append(headers, "Content-Security-Policy", std::string(*policy).c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
}

std::string_view path_after(std::string_view uri, std::string_view origin) {
    std::string_view rest = uri.substr(origin.size() - 1);  // keeps the "/" that opens the path
    return rest.substr(0, rest.find_first_of("?#"));
}

std::string string_member(JSCValue* object, const char* name) {
    g_autoptr(JSCValue) member = jsc_value_object_get_property(object, name);
    if (!jsc_value_is_string(member)) return {};
    g_autofree char* text = jsc_value_to_string(member);
    return text;
}

// The member's JSON text; "null" when it has none (undefined).
std::string json_member(JSCValue* object, const char* name) {
    g_autoptr(JSCValue) member = jsc_value_object_get_property(object, name);
    g_autofree char* json = jsc_value_to_json(member, 0);
    return json ? json : "null";
}

// Hands `text` to the page as the reply's value, made in `context`.
void hand_over(WebKitScriptMessageReply* reply, JSCContext* context, const std::string& text) {
    g_autoptr(JSCValue) value = jsc_value_new_string(context, text.c_str());
    webkit_script_message_reply_return_value(reply, value);
}

using ReplyRef = OwnedRef<WebKitScriptMessageReply, webkit_script_message_reply_unref>;

// A reply still owed after its message's handler returned, on its way to a current context.
struct LateReply {
    ReplyRef reply;
    std::string text;
};

void on_current_context(GObject* view, GAsyncResult* result, gpointer data) {
    std::unique_ptr<LateReply> late(static_cast<LateReply*>(data));
    g_autoptr(GError) error = nullptr;
    g_autoptr(JSCValue) current = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (!current) {
        // The page is gone (closed, or its process ended); WebKit answers the message itself.
        log_shell("shell::channel", logging::Level::Warn, "a late reply found no page to take it",
                  {logging::text("error", error ? error->message : "")});
        return;
    }
    hand_over(late->reply.get(), jsc_value_get_context(current), late->text);
}

// Replies to a page's message, at once or after a native dialog. WebKit reads every reply's value
// with the one JavaScript context it shares for script messages in this process, and lets that
// context go after 10 s without use: the next message or reply then gets a new one, in a context
// group (a VM) of its own. A value made in the message's context after a dialog that stayed open
// longer belongs to a group that WebKit no longer reads with, which JavaScriptCore leaves
// undefined (it crashed the window), and keeping that context for it ends its VM in our hands. So
// nothing of the message is kept past its handler: a reply sent while the handler runs is made in
// the message's context, which WebKit has just used; a later one first takes a value of WebKit's
// context as it is then (the page evaluates `null`) and is made beside it, in the same turn of the
// main loop, before the context can go.
class PendingReply {
public:
    PendingReply(WebKitWebView* view, JSCValue* message, WebKitScriptMessageReply* reply)
        : view_(WEBKIT_WEB_VIEW(g_object_ref(view))),
          handler_context_(jsc_value_get_context(message)),
          reply_(webkit_script_message_reply_ref(reply)) {}
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    // From here on the message's context is no longer known to be WebKit's.
    void handler_returned() { handler_context_ = nullptr; }

    // Sends the reply's envelope, or what stands for it (see HeldReplies).
    void send(std::string text) {
        if (handler_context_) return hand_over(reply_.get(), handler_context_, text);
        webkit_web_view_evaluate_javascript(
            view_.get(), "null", -1, nullptr, nullptr, nullptr, on_current_context,
            new LateReply{ReplyRef(webkit_script_message_reply_ref(reply_.get())), std::move(text)});
    }

private:
    OwnedRef<WebKitWebView> view_;
    JSCContext* handler_context_;  // the message's, borrowed while its handler runs
    ReplyRef reply_;
};

}  // namespace

void open_with_system_handler(const std::string& uri) {
    g_autoptr(GError) error = nullptr;
    g_autoptr(GAppLaunchContext) context = launch_context_for_other_programs();
    if (!g_app_info_launch_default_for_uri(uri.c_str(), context, &error)) {
        log_shell("shell::open", logging::Level::Warn, "could not open the address with the system's handler",
                  {logging::text("uri", uri), logging::text("error", error->message)});
    }
}

MainWindow::MainWindow(App& app, const ipc::CommandTable& table, ExternalOpener opener)
    : app_(app), table_(table), opener_(std::move(opener)) {}

std::unique_ptr<MainWindow> MainWindow::create(App& app, const ipc::CommandTable& table, ExternalOpener opener,
                                               const WindowConfig& config) {
    std::unique_ptr<MainWindow> self(new MainWindow(app, table, std::move(opener)));

    g_autoptr(WebKitWebsiteDataManager) data = website_data_manager(app);
    self->context_.reset(webkit_web_context_new_with_website_data_manager(data));
    WebKitWebContext* context = self->context_.get();
    webkit_web_context_register_uri_scheme(context, "fennmoor", on_app_request, self.get(), nullptr);
    webkit_web_context_register_uri_scheme(context, "fennmoor-asset", on_attachment_request, self.get(), nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    for (const char* scheme : {"fennmoor", "fennmoor-asset"}) {
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
    }
    g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), self.get());

    self->content_.reset(webkit_user_content_manager_new());
    WebKitUserContentManager* content = self->content_.get();
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "ipc", nullptr);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "shell", nullptr);
    g_signal_connect(content, "script-message-with-reply-received::ipc", G_CALLBACK(on_command), self.get());
    g_signal_connect(content, "script-message-with-reply-received::shell", G_CALLBACK(on_service), self.get());

    g_autoptr(WebKitSettings) settings = drawing_settings();
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    // Our own reference, beside the window's: the user's close destroys the view with the window,
    // and the handlers below are disconnected from it only afterwards, in our destructor.
    self->view_.reset(WEBKIT_WEB_VIEW(
        g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                       "settings", settings, nullptr))));
    WebKitWebView* view = self->view_.get();
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), self.get());
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), self.get());
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), self.get());
    g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), self.get());
    g_signal_connect(view, "context-menu",
                     G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                                    gpointer) -> gboolean { return !prune_context_menu(menu); }),
                     nullptr);

    // GTK keeps the toplevel's own reference until it is destroyed; this one is ours.
    self->window_.reset(GTK_WINDOW(g_object_ref(gtk_window_new(GTK_WINDOW_TOPLEVEL))));
    GtkWindow* window = self->window_.get();
    gtk_widget_set_name(GTK_WIDGET(window), config.label);
    gtk_window_set_role(window, config.label);
    gtk_window_set_title(window, config.title);
    gtk_window_set_default_size(window, config.width, config.height);
    GdkGeometry geometry{};
    geometry.min_width = config.min_width;
    geometry.min_height = config.min_height;
    gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    ask_page_before_close(window, view);
    gtk_widget_show_all(GTK_WIDGET(window));
    gtk_window_present(window);

    webkit_web_view_load_uri(view, config.start_uri);
    return self;
}

// Our references go after this body, with the members (see main_window.hpp).
MainWindow::~MainWindow() {
    g_signal_handlers_disconnect_by_data(context_.get(), this);
    g_signal_handlers_disconnect_by_data(content_.get(), this);
    g_signal_handlers_disconnect_by_data(view_.get(), this);
    gtk_widget_destroy(GTK_WIDGET(window_.get()));  // nothing when the user already closed it
}

void MainWindow::open_dialog(const DialogOpenArgs& args, std::function<void(std::vector<std::string>)> done) {
    show_open_dialog(window_.get(), args, std::move(done));
}

void MainWindow::set_title(const std::string& title) { gtk_window_set_title(window_.get(), title.c_str()); }

void MainWindow::on_app_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<MainWindow*>(data);
    const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
    if (!uri.starts_with(kAppOrigin)) return finish(request, 404, "Not Found", {}, nullptr, std::nullopt);
    const std::string_view path = path_after(uri, kAppOrigin);
    if (path.starts_with(kHeldRepliesPath)) {
        // Only the app's own page in this window takes what it asked for.
        const bool ours = webkit_uri_scheme_request_get_web_view(request) == self->view_.get() &&
                          self->from_app_document("held reply", path);
        auto held = ours ? self->held_.take(path.substr(kHeldRepliesPath.size())) : std::nullopt;
        if (!held) return finish(request, 404, "Not Found", {}, nullptr, std::nullopt);
        return finish(request, 200, "OK", std::move(*held), "application/json", std::nullopt);
    }
    ServedAsset asset = serve_asset(path);
    finish(request, 200, "OK", std::move(asset.body), asset.media_type.c_str(), asset.policy);
}

void MainWindow::on_attachment_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<MainWindow*>(data);
    const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
    auto refuse = [&](int status, std::string_view reason) {
        log_shell("shell::asset", logging::Level::Debug, "refused an attachment request",
                  {logging::text("uri", std::string(uri)), logging::text("reason", std::string(reason))});
        finish(request, status, status == 404 ? "Not Found" : "Forbidden", {}, nullptr, std::nullopt);
    };
    if (!uri.starts_with(kAttachmentOrigin)) return refuse(404, "not on localhost");
    auto dir = resolve_app_dir(self->app_);
    if (!dir) return refuse(404, dir.error().message());
    auto file = read_attachment(*dir, path_after(uri, kAttachmentOrigin));
    if (!file) return refuse(file.error().status, file.error().reason);
    finish(request, 200, "OK", std::move(file->bytes), file->media_type.c_str(), std::nullopt);
}

bool MainWindow::from_app_document(std::string_view kind, std::string_view name) const {
    const char* uri = webkit_web_view_get_uri(view_.get());
    if (uri && is_app_document(uri)) return true;
    log_shell("shell::channel", logging::Level::Warn, "refused a message from a document of another origin",
              {logging::text("kind", std::string(kind)), logging::text("name", std::string(name)),
               logging::text("uri", uri ? uri : "")});
    return false;
}

gboolean MainWindow::on_command(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                gpointer data) {
    auto* self = static_cast<MainWindow*>(data);
    PendingReply pending(self->view_.get(), message, reply);
    const std::string name = string_member(message, "cmd");
    if (!self->from_app_document("command", name)) {
        pending.send(envelope(ipc::error_reply("Command " + shown_value(name) + " not allowed from this document")));
        return TRUE;
    }
    const ipc::Reply answer = ipc::answer(self->table_, self->app_, name, json_member(message, "args"));
    log_shell("shell::channel", logging::Level::Debug, "answered",
              {logging::text("command", name), logging::display("ok", answer.ok ? "true" : "false")});
    pending.send(self->held_.reply_for_page(envelope(answer)));
    self->memory_at_rest_.answered(answer.json.size());
    return TRUE;
}

gboolean MainWindow::on_service(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                gpointer data) {
    auto* self = static_cast<MainWindow*>(data);
    auto pending = std::make_shared<PendingReply>(self->view_.get(), message, reply);
    const std::string name = string_member(message, "service");
    if (!self->from_app_document("service", name)) {
        pending->send(envelope(ipc::error_reply(not_allowed_message(name))));
        return TRUE;
    }
    self->services_.call(name, json_member(message, "args"), [self, pending, name](const ipc::Reply& answer) {
        log_shell("shell::channel", logging::Level::Debug, "answered",
                  {logging::text("service", name), logging::display("ok", answer.ok ? "true" : "false")});
        pending->send(envelope(answer));
        self->memory_at_rest_.answered(answer.json.size());
    });
    pending->handler_returned();
    return TRUE;
}

gboolean MainWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                      gpointer data) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;  // WebKit's own handling
    auto* self = static_cast<MainWindow*>(data);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const guint modifiers = webkit_navigation_action_get_modifiers(action);
    const NavigationRequest request{
        .uri = uri ? uri : "",
        .new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION,
        .link_clicked = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED,
        .button = webkit_navigation_action_get_mouse_button(action),
        .alt_or_meta = (modifiers & (GDK_MOD1_MASK | GDK_META_MASK | GDK_SUPER_MASK)) != 0,
    };
    switch (decide_navigation(request)) {
        case NavigationVerdict::Follow: webkit_policy_decision_use(decision); break;
        case NavigationVerdict::OpenExternally:
            webkit_policy_decision_ignore(decision);
            log_shell("shell::open", logging::Level::Info, "opening with the system's handler",
                      {logging::text("uri", std::string(request.uri))});
            self->opener_(std::string(request.uri));
            break;
        case NavigationVerdict::Refuse:
            webkit_policy_decision_ignore(decision);
            log_shell("shell::navigation", logging::Level::Warn, "refused a navigation away from the app",
                      {logging::text("uri", std::string(request.uri))});
            break;
    }
    return TRUE;
}

void MainWindow::on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
    webkit_download_set_allow_overwrite(download, TRUE);
    g_signal_connect(
        download, "decide-destination", G_CALLBACK(+[](WebKitDownload* d, gchar* suggested, gpointer) -> gboolean {
            // Only the last component of the page's suggestion: it names a file, never a place.
            std::string name = std::filesystem::path(suggested ? suggested : "").filename().string();
            if (name.empty() || name == "." || name == "..") name = "download";
            const auto folder = download_folder();
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            const std::string destination = (folder / name).string();
            webkit_download_set_destination(d, destination.c_str());
            log_shell("shell::download", logging::Level::Info, "downloading", {logging::display("path", destination)});
            return TRUE;
        }),
        nullptr);
    g_signal_connect(download, "failed", G_CALLBACK(+[](WebKitDownload*, GError* error, gpointer) {
                         log_shell("shell::download", logging::Level::Warn, "download failed",
                                   {logging::text("error", error ? error->message : "")});
                     }),
                     nullptr);
}

gboolean MainWindow::on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer data) {
    return show_script_dialog(static_cast<MainWindow*>(data)->window_.get(), GTK_WIDGET(view), dialog);
}

void MainWindow::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_STARTED) static_cast<MainWindow*>(data)->held_.clear();
    if (event != WEBKIT_LOAD_FINISHED) return;
    const char* uri = webkit_web_view_get_uri(view);
    log_shell("shell::page", logging::Level::Debug, "page loaded", {logging::text("uri", uri ? uri : "")});
    // The setup step keeps freed blocks in the heap for the next large reply, so what serving the
    // page left behind (its decompressed script, WebKit's copies of it) would stay resident for the
    // whole session: about 3 MB of a process that holds some 55.
    return_freed_memory();
}

void MainWindow::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer) {
    log_shell("shell::page", logging::Level::Error, "the page's web process ended",
              {logging::display("reason", reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "other")});
}

}  // namespace fennmoor::shell
