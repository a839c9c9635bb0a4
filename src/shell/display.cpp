#include "shell/display.hpp"

#include <gtk/gtk.h>

namespace fennmoor::shell {
namespace {

// The page is drawn on the processor (the web view's settings), so the window takes its frames
// through shared memory. Without this WebKit also prepares its DMA-BUF path at start-up (an
// OpenGL check through GTK), which slows the start and holds memory the window never uses.
constexpr const char* kDrawingVariable = "WEBKIT_DISABLE_DMABUF_RENDERER";

bool set_by_us = false;

}  // namespace

bool open_display(int* argc, char*** argv) {
    if (!g_getenv(kDrawingVariable)) {  // the user's own choice stands
        g_setenv(kDrawingVariable, "1", TRUE);
        set_by_us = true;
    }
    return gtk_init_check(argc, argv);
}

GAppLaunchContext* launch_context_for_other_programs() {
    GAppLaunchContext* context = g_app_launch_context_new();
    if (set_by_us) g_app_launch_context_unsetenv(context, kDrawingVariable);
    return context;
}

}  // namespace fennmoor::shell
