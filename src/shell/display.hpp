#pragma once
// Opening the display that the window shows on, with what WebKit and GLib take from the
// environment (how the page is drawn, whether a session bus is to be looked for), the web view's
// settings that go with it, and the environment that programs the window starts for the user get
// instead.
#include <gio/gio.h>
#include <webkit2/webkit2.h>

namespace fennmoor::shell {

// Starts GTK on the display named by the environment; false when there is none to open.
bool open_display(int* argc, char*** argv);

// New web view settings (the caller unrefs them) that draw the page as open_display prepared.
WebKitSettings* drawing_settings();

// A launch context (the caller unrefs it) whose environment lacks what open_display set for
// this process alone: the system's handler for a link starts as if from the user's session.
GAppLaunchContext* launch_context_for_other_programs();

}  // namespace fennmoor::shell
