#pragma once
// The program's start up to its main loop, in one place: the program runs it, and so does the
// soak, which drives the window as the program starts it.
#include <expected>
#include <memory>
#include <string>

#include "app_handle.hpp"
#include "ipc/dispatch.hpp"
#include "shell/main_window.hpp"

namespace fennmoor::shell {

// The application, its command table and its window; the window refers to both, so it is
// declared last and goes first.
struct Program {
    App app;
    ipc::CommandTable table;
    std::unique_ptr<MainWindow> window;
};

// Why a start did not come up: no display to open, or the setup step failed with `text`, the
// complete text for standard error.
struct StartFailure {
    enum class Step { OpenDisplay, Setup } step;
    std::string text;
};

// GLib's log writer, the names the desktop matches the window by, the display, the window's
// icon, the command table, the window (its page served once the main loop runs), the setup step
// and then GLib's logs in the program's logging. `argc` and `argv` go to GTK.
std::expected<void, StartFailure> start_program(Program& program, int* argc, char*** argv);

}  // namespace fennmoor::shell
