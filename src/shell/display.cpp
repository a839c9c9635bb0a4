#include "shell/display.hpp"

#include <gtk/gtk.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fennmoor::shell {
namespace {

// The page is drawn on the processor (the web view's settings), so the window takes its frames
// through shared memory. Without this WebKit also prepares its DMA-BUF path at start-up (an
// OpenGL check through GTK), which slows the start and holds memory the window never uses.
constexpr const char* kDrawingVariable = "WEBKIT_DISABLE_DMABUF_RENDERER";
constexpr const char* kSessionBusVariable = "DBUS_SESSION_BUS_ADDRESS";

std::vector<const char*> set_for_this_process;

void set_for_us(const char* name, const char* value) {
    g_setenv(name, value, TRUE);
    set_for_this_process.push_back(name);
}

// Whether a session bus can be found or started: one named, the user's bus socket, or
// dbus-launch to start one for the display.
bool session_bus_reachable() {
    if (g_getenv(kSessionBusVariable)) return true;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(g_get_user_runtime_dir()) / "bus", ec)) return true;
    gchar* launcher = g_find_program_in_path("dbus-launch");
    g_free(launcher);
    return launcher != nullptr;
}

}  // namespace

bool open_display(int* argc, char*** argv) {
    if (!g_getenv(kDrawingVariable)) set_for_us(kDrawingVariable, "1");  // the user's own choice stands
    // With no session bus to reach (Xvfb, a bare X session), GLib and GTK's accessibility bridge
    // would each fork the whole program at start-up to try dbus-launch, which is not there;
    // naming no bus lets both give up at once.
    if (!session_bus_reachable()) set_for_us(kSessionBusVariable, "disabled:");
    return gtk_init_check(argc, argv);
}

GAppLaunchContext* launch_context_for_other_programs() {
    GAppLaunchContext* context = g_app_launch_context_new();
    for (const char* name : set_for_this_process) g_app_launch_context_unsetenv(context, name);
    return context;
}

}  // namespace fennmoor::shell
