#pragma once
// The web view's right-click menu: the page is an application, not a web site, so nothing in
// it goes back, forward, stops, reloads (which would throw away unsaved text) or opens another
// document; what edits and copies stays.
#include <webkit2/webkit2.h>

namespace fennmoor::shell {

// Takes the refused items (and the separators they leave at either end or doubled) out of
// `menu`; returns whether anything is left to show.
bool prune_context_menu(WebKitContextMenu* menu);

}  // namespace fennmoor::shell
