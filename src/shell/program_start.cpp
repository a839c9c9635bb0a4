#include "shell/program_start.hpp"

#include <gtk/gtk.h>

#include "app.hpp"
#include "shell/display.hpp"
#include "shell/glib_log.hpp"
#include "shell/window_icon.hpp"

namespace fennmoor::shell {

std::expected<void, StartFailure> start_program(Program& program, int* argc, char*** argv) {
    install_glib_log_writer();
    // The desktop matches the window to its entry by the identifier that names the entry: GDK
    // takes the Wayland application id and the instance half of WM_CLASS from the program's name.
    g_set_prgname(kIdentifier);
    g_set_application_name(kProductName);
    if (!open_display(argc, argv)) return std::unexpected(StartFailure{StartFailure::Step::OpenDisplay, {}});
    // WM_CLASS's class half, which GTK's start sets to the name with a capital first letter.
    gdk_set_program_class(kIdentifier);
    set_default_window_icon(kIdentifier);

    program.table = build_command_table();
    // The window first; its page is served from the main loop, which starts only after setup.
    program.window = MainWindow::create(program.app, program.table);
    if (auto r = setup(program.app); !r) return std::unexpected(StartFailure{StartFailure::Step::Setup, r.error()});
    route_glib_logs();
    return {};
}

}  // namespace fennmoor::shell
