#pragma once
// The page's alert and confirm boxes as the application's own dialogs: titled with its name
// (WebKit's would carry "JavaScript - " and the page's address), modal to the main window.
#include <webkit2/webkit2.h>

namespace fennmoor::shell {

// The title of every box the page opens.
inline constexpr const char* kScriptDialogTitle = "Fennmoor";

// Shows `dialog` when it is an alert or a confirm and answers WebKit when the user does;
// returns false for the kinds WebKit keeps showing itself.
bool show_script_dialog(GtkWindow* parent, GtkWidget* view, WebKitScriptDialog* dialog);

}  // namespace fennmoor::shell
