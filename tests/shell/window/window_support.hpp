#pragma once
// Helpers for tests that run the real window under Xvfb: turning the main loop until something
// happens, calling into the page, and looking at X windows of another process.
#include <webkit2/webkit2.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct _XDisplay;

namespace fennmoor::testing {

using namespace std::chrono_literals;

// Page helpers for test bodies: `waitFor(find)` polls until `find()` returns something and gives
// it back; `button(label)` is the button of that text.
inline constexpr const char* kPageHelpers = R"(
  const waitFor = async (find) => {
    for (let i = 0; i < 400; i++) {
      const found = find();
      if (found) return found;
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error('not found: ' + find);
  };
  const button = (label) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === label);
)";

// Turns the main loop until `done` holds or the time is up; returns whether it held.
bool spin_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 60s);
void spin_for(std::chrono::milliseconds duration);
// Turns the main loop until the view shows the app's own page, fully loaded.
bool wait_for_app_page(WebKitWebView* view);

// `text` as a JSON string, which is also a string literal of the page's script.
std::string json_text(std::string_view text);

// Runs `body` as the page's own async function and returns its result as JSON text (an error
// is the exception's text).
std::expected<std::string, std::string> call_in_page(WebKitWebView* view, const std::string& body);

// What the view shows (the caller destroys it), or null.
cairo_surface_t* snapshot(WebKitWebView* view);
// Writes what the view shows as a PNG file at `path` (its folder made when missing).
bool save_snapshot(WebKitWebView* view, const std::filesystem::path& path);

// Real input through the X server (its XTEST extension), as a person's mouse and keyboard give
// it; the main loop turns until the view has taken it. Points are the view's own (CSS pixels).
void move_pointer(WebKitWebView* view, int x, int y);
// Gives the top-level `window` the keyboard, as a window manager does.
void focus_window(GtkWindow* window);
// Gives the view the keyboard (the window's and, within it, the view's); a click does so first,
// as a window manager does.
void focus_view(WebKitWebView* view);
void click(WebKitWebView* view, int x, int y, unsigned button = 1);
// Presses and releases each key in turn; keys are X key names ("1", "Tab", "Escape").
void press_keys(std::initializer_list<const char*> keys);
// The same chord a person presses: `modifier` ("Control_L") held over `key`.
void press_chord(const char* modifier, const char* key);
// Types printable ASCII text key by key, with Shift where the layout needs it.
void type_text(std::string_view text);
// Turns the mouse wheel `notches` steps over the view's point, down or up.
void scroll_wheel(WebKitWebView* view, int x, int y, int notches, bool down);

// The shown top-level windows of this process other than `besides` (dialogs, menus, tooltips).
std::vector<GtkWindow*> shown_windows_besides(GtkWindow* besides);
// The shown file or folder chooser, if any: GTK's own dialog, which a native chooser shows where
// no desktop portal stands in.
GtkWindow* shown_file_chooser(GtkWindow* besides);

struct XWindowFacts {
    std::string title;
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
    // WM_CLASS: the instance and class names that the desktop matches the window to its entry by.
    std::string instance;
    std::string window_class;
    // The square sizes of the icons in _NET_WM_ICON, and whether any of their pixels is not
    // wholly transparent.
    std::set<long> icon_sizes;
    bool icon_drawn = false;
};

// The mapped top-level window of process `pid`, if it has one yet.
std::optional<XWindowFacts> find_x_window(int pid);
// What that window shows (the caller destroys it), or null while it has none on the screen.
cairo_surface_t* x_window_picture(int pid);
// The same window's id, looked up on a connection that the caller keeps open.
std::optional<unsigned long> x_window_of(_XDisplay* display, int pid);
// Asks the window of process `pid` to close, as a window manager does for its close button.
bool close_x_window(int pid);

}  // namespace fennmoor::testing
