#include "shell/close_request.hpp"

#include <memory>

#include "log/logging.hpp"
#include "shell/navigation.hpp"
#include "shell/owned_ref.hpp"

namespace fennmoor::shell {
namespace {

constexpr const char* kAsk =
    "return typeof window.fennmoorBeforeClose === 'function' ? await window.fennmoorBeforeClose() : true;";

// One window's close request, shared by its delete-event handler and the answers it waits for.
struct CloseRequest {
    GtkWindow* window;
    WebKitWebView* view;
    OwnedRef<GCancellable> asking;  // while the page is asked
    guint timer = 0;
    bool agreed = false;  // the next delete-event closes

    ~CloseRequest() { stop_asking(); }

    void stop_asking() {
        if (timer) g_source_remove(timer);
        timer = 0;
        if (asking) g_cancellable_cancel(asking.get());
        asking.reset();
    }

    void close() {
        stop_asking();
        agreed = true;
        gtk_window_close(window);
    }
};

using Weak = std::weak_ptr<CloseRequest>;

struct Answer {
    bool cancelled;  // the bound passed first
    bool refused;    // the page could not store its edits
};

// Read apart from acting on it, so that the page's value is let go before the window may close.
Answer read_answer(GObject* source, GAsyncResult* result) {
    g_autoptr(GError) error = nullptr;
    g_autoptr(JSCValue) value =
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
    const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (error && !cancelled) {
        logging::emit("shell::close", logging::Level::Warn, "the page could not answer the close; closing",
                      {logging::text("error", error->message)});
    }
    return {cancelled, value && jsc_value_is_boolean(value) && !jsc_value_to_boolean(value)};
}

void on_answer(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Weak> weak(static_cast<Weak*>(data));
    const auto [cancelled, refused] = read_answer(source, result);
    auto request = weak->lock();
    if (cancelled || !request) return;  // the bound passed, or the window is gone
    if (refused) {
        logging::emit("shell::close", logging::Level::Info,
                      "the page kept the window open: it could not store its edits");
        request->stop_asking();
        return;
    }
    request->close();
}

gboolean on_bound(gpointer data) {
    if (auto request = static_cast<Weak*>(data)->lock()) {
        request->timer = 0;
        logging::emit("shell::close", logging::Level::Warn, "the page did not answer the close in time; closing");
        request->close();
    }
    return G_SOURCE_REMOVE;
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    const auto& request = *static_cast<std::shared_ptr<CloseRequest>*>(data);
    if (request->agreed) return FALSE;  // GTK destroys the window
    if (request->asking) return TRUE;   // one answer serves every press of the close button
    const char* uri = webkit_web_view_get_uri(request->view);
    if (!uri || !is_app_document(uri)) return FALSE;
    request->asking.reset(g_cancellable_new());
    webkit_web_view_call_async_javascript_function(request->view, kAsk, -1, nullptr, nullptr, nullptr,
                                                   request->asking.get(), on_answer, new Weak(request));
    request->timer = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(kCloseAnswerBound.count()), on_bound,
                                        new Weak(request), [](gpointer weak) { delete static_cast<Weak*>(weak); });
    return TRUE;
}

}  // namespace

void ask_page_before_close(GtkWindow* window, WebKitWebView* view) {
    auto* request = new std::shared_ptr<CloseRequest>(std::make_shared<CloseRequest>(window, view));
    // The handler owns the request: it goes when the window does.
    g_signal_connect_data(
        window, "delete-event", G_CALLBACK(on_delete), request,
        [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<CloseRequest>*>(data); }, G_CONNECT_DEFAULT);
}

}  // namespace fennmoor::shell
