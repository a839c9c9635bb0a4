/*
 * Starts the shell and runs GTK's main loop until the window is destroyed; a failed start is
 * reported on standard error and gives the exit status.
 */
#include <gtk/gtk.h>

#include <cstdio>

#include "app.hpp"
#include "shell/program_start.hpp"

namespace fennmoor {

int run(int argc, char** argv) {
    shell::Program program;
    if (auto started = shell::start_program(program, &argc, &argv); !started) {
        if (started.error().step == shell::StartFailure::Step::OpenDisplay) {
            std::fprintf(stderr, "error while running application: cannot open the display\n");
        } else {
            std::fprintf(stderr, "%s\n", started.error().text.c_str());
        }
        return kStartFailureStatus;
    }
    // Connected before the loop starts: gtk_main returns only once gtk_main_quit is called.
    g_signal_connect(program.window->window(), "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_main();
    return 0;
}

}  // namespace fennmoor
