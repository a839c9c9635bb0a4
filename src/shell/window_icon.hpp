#pragma once
// The icon that the program's windows show in window lists and task bars on X11.
#include <string>

namespace fennmoor::shell {

// Gives every window the PNG renderings of the icon `name` from the hicolor theme folder where the
// desktop finds it (the user's data folder, then the system's); none when it is not installed.
void set_default_window_icon(const std::string& name);

}  // namespace fennmoor::shell
