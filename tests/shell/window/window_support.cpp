/*
 * Lets a test drive a GTK window and its page from the thread that runs the main loop. Waiting
 * goes through spin_until, which turns that loop, so WebKit's asynchronous calls can be written as
 * plain calls that return a result. Input is sent over a separate X connection with XTest, after
 * which the loop runs briefly so that the window can take it. Another group of functions finds a
 * window by process id and reads its properties, picture or close protocol from the X server, as
 * an outside program would.
 */
#include "shell/window/window_support.hpp"

#include <cairo.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "ipc/json.hpp"

namespace fennmoor::testing {

// Returns true as soon as the condition holds and false once the time has passed. The condition is
// tested before the clock, so one that already holds succeeds even with no time left. It runs
// between events on this thread and may itself change the caller's variables.
bool spin_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Blocks for the next event, so the loop answers the page at once; the tick only wakes it to
    // look at the clock.
    const guint tick = g_timeout_add(
        20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    bool held = true;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            held = false;
            break;
        }
        // TRUE makes the call sleep until some source is ready. Without the tick, a quiet window
        // could sleep past the deadline.
        g_main_context_iteration(nullptr, TRUE);
    }
    // The tick would otherwise go on waking the loop after the wait is over.
    g_source_remove(tick);
    return held;
}

void spin_for(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    // The condition is the clock itself, and the limit lies a second beyond it: a 200 ms pause has
    // a limit of 1200 ms, so the pause ends by its condition and not as a timeout.
    spin_until([&] { return std::chrono::steady_clock::now() > deadline; }, duration + 1s);
}

// Quotes and escapes a text as JSON does: ok "yes" becomes "ok \"yes\"". This gives both the form
// in which call_in_page returns a string and a literal that can be put into a script.
std::string json_text(std::string_view text) { return ipc::dump_json(ipc::Json(std::string(text))); }

// WebKit takes the body as that of an async function, so await and return work in it. The value
// comes back as JSON text; an exception in the script comes back as the error.
std::expected<std::string, std::string> call_in_page(WebKitWebView* view, const std::string& body) {
    struct State {
        bool done = false;
        std::expected<std::string, std::string> result = std::unexpected("no result");
    } state;
    webkit_web_view_call_async_javascript_function(
        view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* s = static_cast<State*>(data);
            GError* error = nullptr;
            JSCValue* value =
                webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
            // No value means that the call failed, and the error, when there is one, is owned here
            // and freed after its message is copied.
            if (!value) {
                s->result = std::unexpected(error ? error->message : "failed");
                if (error) g_error_free(error);
            } else {
                char* json = jsc_value_to_json(value, 0);
                // A value without a JSON form, such as undefined, gives the word undefined and not
                // an error.
                s->result = std::string(json ? json : "undefined");
                g_free(json);
                g_object_unref(value);
            }
            s->done = true;
        },
        &state);
    if (!spin_until([&] { return state.done; })) return std::unexpected("the page did not answer in time");
    return state.result;
}

// Pictures the visible part of the page. The caller owns the surface and must destroy it; null
// means that no picture was made or none came in time.
cairo_surface_t* snapshot(WebKitWebView* view) {
    struct State {
        bool done = false;
        cairo_surface_t* surface = nullptr;
    } state;
    webkit_web_view_get_snapshot(
        view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* s = static_cast<State*>(data);
            s->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
            s->done = true;
        },
        &state);
    if (!spin_until([&] { return state.done; })) return nullptr;
    return state.surface;
}

bool save_snapshot(WebKitWebView* view, const std::filesystem::path& path) {
    cairo_surface_t* surface = snapshot(view);
    if (!surface) return false;
    // Makes the missing folders first, because cairo does not create them when it writes the file.
    std::filesystem::create_directories(path.parent_path());
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

namespace {

// A connection of its own. Windows of other programs may go while it looks at them, so X errors
// are ignored while it is open (the handler is the process's, and is given back after).
struct Display {
    ::Display* handle = XOpenDisplay(nullptr);
    // The handler is installed even when no connection could be opened, and the destructor puts
    // the earlier one back in either case. Xlib's default handler would end the process on an
    // error such as a window that has just gone.
    XErrorHandler previous = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    ~Display() {
        if (handle) {
            // Makes the server deal with everything sent so far, so that late errors arrive while
            // they are still ignored.
            XSync(handle, False);
            XCloseDisplay(handle);
        }
        XSetErrorHandler(previous);
    }
};

std::optional<long> cardinal(::Display* d, Window w, const char* name) {
    // True asks for the atom only if it already exists. If no program has ever named it, no window
    // can carry the property.
    Atom atom = XInternAtom(d, name, True);
    if (atom == None) return std::nullopt;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::optional<long> out;
    // Asks for a single value of type CARDINAL. A missing property or one of another type also
    // counts as a successful call, so the count has to be checked as well.
    if (XGetWindowProperty(d, w, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && count == 1) {
        // Xlib hands 32-bit property values over as longs, even where a long has 64 bits.
        out = *reinterpret_cast<long*>(data);
    }
    if (data) XFree(data);
    return out;
}

std::string utf8_title(::Display* d, Window w) {
    Atom name = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string out;
    // The length is counted in units of four bytes, so at most 4096 bytes of the title are read
    // and a longer one is cut there.
    if (XGetWindowProperty(d, w, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data) {
        out.assign(reinterpret_cast<char*>(data), count);
    }
    if (data) XFree(data);
    return out;
}

std::pair<std::string, std::string> class_hint(::Display* d, Window w) {
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint)) return {};
    // Instance name first, class second; find_x_window unpacks the pair in the same order. Either
    // name may be null and then becomes empty.
    std::pair<std::string, std::string> names{hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
    XFree(hint.res_name);
    XFree(hint.res_class);
    return names;
}

// _NET_WM_ICON holds each icon's width and height, then its pixels.
void read_icons(::Display* d, Window w, XWindowFacts& facts) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), 0, 1L << 22, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        // Format 32 comes as longs, whatever their width on this machine.
        const long* values = reinterpret_cast<const long*>(data);
        // Each step skips one icon, two values of size and then its pixels. With a 16×16 icon
        // followed by a 32×32 one, the second starts at 2 + 256 = 258 and the data ends at 258 + 2
        // + 1024 = 1284.
        for (unsigned long at = 0; at + 2 <= count;) {
            const long width = values[at], height = values[at + 1];
            const unsigned long pixels = static_cast<unsigned long>(width * height);
            // Stops at a width that is not positive or an icon that claims more pixels than were
            // read, so the pixel loop stays within the data.
            if (width <= 0 || at + 2 + pixels > count) break;
            if (width == height) facts.icon_sizes.insert(width);
            for (unsigned long i = 0; i < pixels && !facts.icon_drawn; ++i) {
                // The top byte of a pixel is its opacity. One pixel that is not fully transparent,
                // in any of the icons, is enough, and the search ends there.
                facts.icon_drawn = (values[at + 2 + i] >> 24) & 0xff;
            }
            at += 2 + pixels;
        }
    }
    if (data) XFree(data);
}

}  // namespace

// Looks at the direct children of the root only, so a window that a window manager has put inside
// a frame of its own is not found. The server lists children from the bottom of the stack up, and
// the first match is taken.
std::optional<unsigned long> x_window_of(_XDisplay* d, int pid) {
    Window root = DefaultRootWindow(d), parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count)) return std::nullopt;
    std::optional<unsigned long> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        // A window without a process id gives an empty optional, which equals no pid. Being
        // viewable matters because a GTK program also owns windows that are never shown.
        if (cardinal(d, children[i], "_NET_WM_PID") == pid && XGetWindowAttributes(d, children[i], &attributes) &&
            attributes.map_state == IsViewable) {
            found = children[i];
        }
    }
    if (children) XFree(children);
    return found;
}

std::optional<XWindowFacts> find_x_window(int pid) {
    Display display;
    if (!display.handle) return std::nullopt;
    auto window = x_window_of(display.handle, pid);
    if (!window) return std::nullopt;
    XWindowFacts facts;
    facts.title = utf8_title(display.handle, *window);
    XWindowAttributes attributes;
    XGetWindowAttributes(display.handle, *window, &attributes);
    facts.width = attributes.width;
    facts.height = attributes.height;
    XSizeHints hints{};
    long supplied = 0;
    // The minimum size counts only if its flag is set; otherwise the facts keep the values they
    // started with.
    if (XGetWMNormalHints(display.handle, *window, &hints, &supplied) && (hints.flags & PMinSize)) {
        facts.min_width = hints.min_width;
        facts.min_height = hints.min_height;
    }
    std::tie(facts.instance, facts.window_class) = class_hint(display.handle, *window);
    read_icons(display.handle, *window, facts);
    return facts;
}

// Reads the pixels the server has for the window, where snapshot asks WebKit for the page alone.
// The caller owns the surface; null means no connection, no window or no image.
cairo_surface_t* x_window_picture(int pid) {
    Display display;
    if (!display.handle) return nullptr;
    auto window = x_window_of(display.handle, pid);
    XWindowAttributes attributes;
    if (!window || !XGetWindowAttributes(display.handle, *window, &attributes)) return nullptr;
    XImage* image = XGetImage(display.handle, *window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return nullptr;
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image->width, image->height);
    // Cairo requires a flush before its pixels are touched directly, and the dirty mark after the
    // loop before it uses them again.
    cairo_surface_flush(picture);
    unsigned char* rows = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    for (int y = 0; y < image->height; ++y) {
        // The stride is in bytes and may be larger than the width in pixels, so the row is found
        // in bytes before the cast. XGetPixel copes with the image's own byte order and padding.
        auto* row = reinterpret_cast<std::uint32_t*>(rows + y * stride);
        for (int x = 0; x < image->width; ++x) row[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y));
    }
    cairo_surface_mark_dirty(picture);
    XDestroyImage(image);
    return picture;
}

// Sends the message a window manager sends for its close button, which the program may refuse or
// delay. True means that the request was sent, not that the window has closed; the caller has to
// wait for that.
bool close_x_window(int pid) {
    Display display;
    if (!display.handle) return false;
    auto window = x_window_of(display.handle, pid);
    if (!window) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = *window;
    event.xclient.message_type = XInternAtom(display.handle, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.handle, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display.handle, *window, False, NoEventMask, &event);
    XFlush(display.handle);
    return true;
}

namespace {

// Where the view's point lies on the screen.
std::pair<int, int> screen_point(WebKitWebView* view, int x, int y) {
    int left = 0, top = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(view)), &left, &top);
    GtkAllocation box;
    gtk_widget_get_allocation(GTK_WIDGET(view), &box);
    // With the GDK window at (40, 30) on the screen and the view's allocation starting at (0, 0),
    // the point (150, 120) becomes (190, 150).
    return {left + box.x + x, top + box.y + y};
}

// Sends what `act` queues on the display and lets the window take it.
void send_input(const std::function<void(::Display*)>& act) {
    Display display;
    // Without a connection nothing is sent and no error is given; the test notices by the missing
    // effect.
    if (!display.handle) return;
    act(display.handle);
    XSync(display.handle, False);
    // The events are now in the server. The window sees them only when its main loop runs, which
    // happens here.
    spin_for(100ms);
}

}  // namespace

void move_pointer(WebKitWebView* view, int x, int y) {
    const auto [sx, sy] = screen_point(view, x, y);
    send_input([&](::Display* d) { XTestFakeMotionEvent(d, -1, sx, sy, CurrentTime); });
}

void focus_window(GtkWindow* window) {
    gdk_window_focus(gtk_widget_get_window(GTK_WIDGET(window)), GDK_CURRENT_TIME);
    // Waits until the server has handled the focus request. Keys are sent over another connection,
    // and without this they could get there first.
    gdk_display_sync(gdk_display_get_default());
}

void focus_view(WebKitWebView* view) {
    // The toplevel must have the X focus before keys reach the program at all; the grab then
    // directs them to the view within it.
    focus_window(GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(view))));
    gtk_widget_grab_focus(GTK_WIDGET(view));
    spin_for(100ms);
}

void click(WebKitWebView* view, int x, int y, unsigned button) {
    focus_view(view);  // what a window manager does on a click
    // A fake button event has no position of its own and acts wherever the pointer is, so the
    // pointer moves first.
    move_pointer(view, x, y);
    send_input([&](::Display* d) {
        XTestFakeButtonEvent(d, button, True, CurrentTime);
        XTestFakeButtonEvent(d, button, False, CurrentTime);
    });
}

// Takes X keysym names such as "Escape" or "Tab". No shift is held, so a name gives what its key
// types on its own.
void press_keys(std::initializer_list<const char*> keys) {
    // At once: an editor that reads figures as one number (a date's month) takes keys that come
    // close together as one typing.
    send_input([&](::Display* d) {
        for (const char* key : keys) {
            const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(key));
            XTestFakeKeyEvent(d, code, True, CurrentTime);
            XTestFakeKeyEvent(d, code, False, CurrentTime);
        }
    });
}

void press_chord(const char* modifier, const char* key) {
    send_input([&](::Display* d) {
        const KeyCode held = XKeysymToKeycode(d, XStringToKeysym(modifier));
        const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(key));
        // The modifier goes down first and comes up last, so the key's press and release both
        // happen while it is held.
        XTestFakeKeyEvent(d, held, True, CurrentTime);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        XTestFakeKeyEvent(d, held, False, CurrentTime);
    });
}

void type_text(std::string_view text) {
    send_input([&](::Display* d) {
        const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
        // Goes byte by byte, so the text must have one byte for each character, as ASCII does.
        for (const char c : text) {
            // Latin-1 keysyms are the characters' own codes.
            const KeySym sym = static_cast<unsigned char>(c);
            const KeyCode code = XKeysymToKeycode(d, sym);
            // The keyboard layout has no key for this character, so it is skipped and the rest is
            // still typed.
            if (code == 0) continue;
            // Compares the character with what its key gives unshifted. For 'A' the key gives 'a',
            // so shift is held; for 'a' they are equal and it is not.
            const bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
            if (shifted) XTestFakeKeyEvent(d, shift, True, CurrentTime);
            XTestFakeKeyEvent(d, code, True, CurrentTime);
            XTestFakeKeyEvent(d, code, False, CurrentTime);
            if (shifted) XTestFakeKeyEvent(d, shift, False, CurrentTime);
            // A pause for each key, as typing gives: an editor reading keys that come close
            // together may take them as one.
            XSync(d, False);
            g_usleep(8000);
        }
    });
}

void scroll_wheel(WebKitWebView* view, int x, int y, int notches, bool down) {
    // The wheel acts on what lies under the pointer, so the view does not need the focus.
    move_pointer(view, x, y);
    send_input([&](::Display* d) {
        // X gives the wheel as buttons 4 (up) and 5 (down).
        const unsigned button = down ? 5 : 4;
        // One notch is a press and a release of the wheel's button.
        for (int i = 0; i < notches; ++i) {
            XTestFakeButtonEvent(d, button, True, CurrentTime);
            XTestFakeButtonEvent(d, button, False, CurrentTime);
        }
    });
}

std::vector<GtkWindow*> shown_windows_besides(GtkWindow* besides) {
    std::vector<GtkWindow*> shown;
    GList* all = gtk_window_list_toplevels();
    for (GList* node = all; node; node = node->next) {
        auto* window = GTK_WINDOW(node->data);
        // Toplevels that exist but are not mapped are left out. With null for besides, no window
        // is excluded.
        if (window != besides && gtk_widget_get_mapped(GTK_WIDGET(window))) shown.push_back(window);
    }
    // The list is the caller's to free, but the windows in it are not, so the returned pointers
    // hold only while GTK keeps them.
    g_list_free(all);
    return shown;
}

GtkWindow* shown_file_chooser(GtkWindow* besides) {
    for (GtkWindow* window : shown_windows_besides(besides)) {
        if (GTK_IS_FILE_CHOOSER(window)) return window;
    }
    return nullptr;
}

bool wait_for_app_page(WebKitWebView* view) {
    return spin_until([view] {
        const char* uri = webkit_web_view_get_uri(view);
        // The view has no address until a load has begun, hence the null check. The address alone
        // is not enough, as it is there before the page has finished loading.
        return uri && std::string_view(uri).starts_with("fennmoor://localhost/") && !webkit_web_view_is_loading(view);
    });
}

}  // namespace fennmoor::testing
