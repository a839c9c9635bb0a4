/*
 * Prunes a menu in place: one walk collects the items to drop, they are then removed, and a last
 * loop trims separators from the end. Ordinary items are judged by their stock action, separators
 * by what was kept before them.
 */
#include "shell/context_menu.hpp"

#include <vector>

namespace fennmoor::shell {
namespace {

bool keeps_menu_action(WebKitContextMenuAction action) {
    switch (action) {
        case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
        case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
        case WEBKIT_CONTEXT_MENU_ACTION_STOP:
        case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW: return false;
        // Anything not listed stays, so an action that should be hidden has to be added above.
        default: return true;
    }
}

}  // namespace

bool prune_context_menu(WebKitContextMenu* menu) {
    // Removal waits until the walk is over, because it changes the list that the loop is
    // following.
    std::vector<WebKitContextMenuItem*> refused;
    bool after_item = false;  // whether a kept item comes before, so that a separator has a use
    for (GList* node = webkit_context_menu_get_items(menu); node; node = node->next) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
        const bool separator = webkit_context_menu_item_is_separator(item);
        if (separator ? !after_item : !keeps_menu_action(webkit_context_menu_item_get_stock_action(item))) {
            refused.push_back(item);
            continue;
        }
        // Dropped items leave this unchanged. From Back, separator, Copy, separator, Reload,
        // separator, the walk keeps Copy and the separator after it, which the last loop then
        // removes.
        after_item = !separator;
    }
    for (WebKitContextMenuItem* item : refused) webkit_context_menu_remove(menu, item);
    // A separator left last has nothing after it.
    while (GList* last = g_list_last(webkit_context_menu_get_items(menu))) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(last->data);
        if (!webkit_context_menu_item_is_separator(item)) break;
        webkit_context_menu_remove(menu, item);
    }
    return webkit_context_menu_get_n_items(menu) > 0;
}

}  // namespace fennmoor::shell
