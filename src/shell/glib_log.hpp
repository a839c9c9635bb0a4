#pragma once
// GLib's log messages (GLib's own, GTK's, WebKit's) in the program's logging, under targets
// beginning "shell" ("shell::Gtk", "shell::WebKit", ...), so that the log filter governs them.

namespace fennmoor::shell {

// Installs GLib's one writer for the process. Until route_glib_logs() is called (once logging
// has started) messages take GLib's default way to standard error.
void install_glib_log_writer();
void route_glib_logs();

}  // namespace fennmoor::shell
