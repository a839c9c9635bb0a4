#pragma once
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/services.hpp"

namespace fennmoor::shell {

// Shows the system's open dialog for files or folders over `parent` without blocking the main
// loop; `done` receives the picked paths, none when the user cancelled.
void show_open_dialog(GtkWindow* parent, const DialogOpenArgs& args,
                      std::function<void(std::vector<std::string>)> done);

}  // namespace fennmoor::shell
