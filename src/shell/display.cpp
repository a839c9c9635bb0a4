#include "shell/display.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fennmoor::shell {
namespace {

// The page is drawn on the processor (the web view's settings), so the window takes its frames
// through shared memory. Without this WebKit also prepares its DMA-BUF path at start-up (an
// OpenGL check through GTK), which slows the start and holds memory the window never uses.
constexpr const char* kDrawingVariable = "WEBKIT_DISABLE_DMABUF_RENDERER";
// GDK otherwise opens GLX on the display at start-up to rank its visuals, which loads Mesa and,
// without a GPU, its LLVM-based rasterizer (20 MB) into the program; nothing in the window
// draws with OpenGL.
constexpr const char* kGdkGlVariable = "GDK_GL";
// The device that WebKit hands the web process for GPU buffers. Unless it is named, WebKit opens
// an EGL display in this process only to ask for it, which loads Mesa (and LLVM) here too.
constexpr const char* kRenderDeviceVariable = "WEBKIT_WEB_RENDER_DEVICE_FILE";
// Named when the machine has no render node (Xvfb, a bare virtual machine): the web process finds
// no device there and renders as it does when WebKit finds none.
constexpr const char* kNoRenderDevice = "/dev/dri/none";
constexpr const char* kSessionBusVariable = "DBUS_SESSION_BUS_ADDRESS";

std::vector<const char*> set_for_this_process;

void set_for_us(const char* name, const char* value) {
    g_setenv(name, value, TRUE);
    set_for_this_process.push_back(name);
}

// The user's own choice stands.
void set_unless_chosen(const char* name, const char* value) {
    if (!g_getenv(name)) set_for_us(name, value);
}

// The first DRM render node, as WebKit itself falls back to when EGL names none; kNoRenderDevice
// when there is none.
std::string first_render_node() {
    std::vector<std::string> nodes;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD")) nodes.push_back(entry.path().string());
    }
    if (nodes.empty()) return kNoRenderDevice;
    return *std::min_element(nodes.begin(), nodes.end());
}

// Whether a session bus can be found or started: one named, the user's bus socket, or
// dbus-launch to start one for the display.
bool session_bus_reachable() {
    if (g_getenv(kSessionBusVariable)) return true;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(g_get_user_runtime_dir()) / "bus", ec)) return true;
    g_autofree gchar* launcher = g_find_program_in_path("dbus-launch");
    return launcher != nullptr;
}

}  // namespace

bool open_display(int* argc, char*** argv) {
    set_unless_chosen(kDrawingVariable, "1");
    set_unless_chosen(kGdkGlVariable, "disable");
    if (!g_getenv(kRenderDeviceVariable)) set_for_us(kRenderDeviceVariable, first_render_node().c_str());
    // With no session bus to reach (Xvfb, a bare X session), GLib and GTK's accessibility bridge
    // would each fork the whole program at start-up to try dbus-launch, which is not there;
    // naming no bus lets both give up at once.
    if (!session_bus_reachable()) set_for_us(kSessionBusVariable, "disabled:");
    return gtk_init_check(argc, argv);
}

WebKitSettings* drawing_settings() {
    WebKitSettings* settings = webkit_settings_new();
    // The page is drawn on the processor: an OpenGL compositor holds over 100 MB more in the web
    // process, and without a GPU (Xvfb, many small machines) it runs on a software rasterizer.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    return settings;
}

GAppLaunchContext* launch_context_for_other_programs() {
    GAppLaunchContext* context = g_app_launch_context_new();
    for (const char* name : set_for_this_process) g_app_launch_context_unsetenv(context, name);
    return context;
}

}  // namespace fennmoor::shell
