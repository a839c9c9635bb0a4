// The least a window of this kind can do, for the start bench to hold the program against: a GTK
// window with one WebKit view, drawn as the program draws (its display and view settings), showing
// a static page of text. It writes a line like the program's log lines when its window is made and
// when the page has loaded, so that the bench reads both from either.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

#include "shell/display.hpp"

namespace {

void log_line(const char* message) {
    GDateTime* now = g_date_time_new_now_utc();
    gchar* stamp = g_date_time_format(now, "%Y-%m-%dT%H:%M:%S.%fZ");
    std::printf("%s INFO %s\n", stamp, message);
    std::fflush(stdout);
    g_free(stamp);
    g_date_time_unref(now);
}

// Enough text, in a few colours, for the bench's painted-colour test to pass on the first rows.
std::string page() {
    std::string html =
        "<!doctype html><html><head><meta charset='utf-8'><title>Bare window</title>"
        "<style>body{font:15px sans-serif;margin:24px;color:#223}h1{color:#2a6}h2{color:#a52}</style>"
        "</head><body>";
    for (int section = 1; section <= 12; ++section) {
        html += "<h1>Section " + std::to_string(section) + "</h1><h2>A heading below it</h2><p>";
        for (int sentence = 0; sentence < 8; ++sentence) {
            html += "The quick brown fox jumps over the lazy dog, then the farmer counts the hens again. ";
        }
        html += "</p>";
    }
    return html + "</body></html>";
}

}  // namespace

int main(int argc, char** argv) {
    if (!fennmoor::shell::open_display(&argc, &argv)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    WebKitSettings* settings = fennmoor::shell::drawing_settings();
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings, nullptr));
    g_object_unref(settings);
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
                         if (event == WEBKIT_LOAD_FINISHED) log_line("page loaded");
                     }),
                     nullptr);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 820);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    log_line("window made");

    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page().c_str(), nullptr);
    gtk_main();
    return 0;
}
