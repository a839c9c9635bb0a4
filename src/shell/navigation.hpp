#pragma once
// Only the app's own document runs in the main window: what a navigation may do, and which
// documents may send messages to the core.
#include <string_view>

namespace fennmoor::shell {

inline constexpr std::string_view kAppOrigin = "fennmoor://localhost/";
inline constexpr std::string_view kAttachmentOrigin = "fennmoor-asset://localhost/";

// The page's own document (what may send commands and service calls).
bool is_app_document(std::string_view uri);

// http, https, mailto and tel: the addresses that open with the system's handler.
bool has_external_scheme(std::string_view uri);

struct NavigationRequest {
    std::string_view uri;
    bool new_window;    // a link with target "_blank" (or a Ctrl/Shift click that WebKit turns into one)
    bool link_clicked;  // the user activated a link; scripts navigating on their own do not count
    unsigned button;    // 0 when no mouse button was involved (a key press on a focused link)
    bool alt_or_meta;
};

enum class NavigationVerdict { Follow, Refuse, OpenExternally };

NavigationVerdict decide_navigation(const NavigationRequest& request);

}  // namespace fennmoor::shell
