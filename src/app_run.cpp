#include <gtk/gtk.h>

#include <cstdio>

#include "app.hpp"
#include "shell/display.hpp"
#include "shell/glib_log.hpp"
#include "shell/main_window.hpp"
#include "shell/window_icon.hpp"

namespace fennmoor {

int run(int argc, char** argv) {
    shell::install_glib_log_writer();
    // The desktop matches the window to its entry by the identifier that names the entry: GDK
    // takes the Wayland application id and the instance half of WM_CLASS from the program's name.
    g_set_prgname(kIdentifier);
    g_set_application_name(kProductName);
    if (!shell::open_display(&argc, &argv)) {
        std::fprintf(stderr, "error while running application: cannot open the display\n");
        return kStartFailureStatus;
    }
    // WM_CLASS's class half, which GTK's start sets to the name with a capital first letter.
    gdk_set_program_class(kIdentifier);
    shell::set_default_window_icon(kIdentifier);

    App app;
    const ipc::CommandTable table = build_command_table();
    // The window first; its page is served from the main loop, which starts only after setup.
    auto window = shell::MainWindow::create(app, table);
    if (auto r = setup(app); !r) {
        std::fprintf(stderr, "%s\n", r.error().c_str());
        return kStartFailureStatus;
    }
    shell::route_glib_logs();

    g_signal_connect(window->window(), "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_main();
    return 0;
}

}  // namespace fennmoor
