// The program's window as the desktop meets it: named by the application identifier, which the
// desktop entry is named after, showing the installed icon and the first page. FENNMOOR_BIN names
// the program (this build's, or one that a package installed) and FENNMOOR_ICON_THEME the hicolor
// folder installed with it (by default this build's).
#include <gtest/gtest.h>
// After gtest: Xlib's None macro would rename gtest's own.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <unordered_set>

#include "app_handle.hpp"
#include "shell/window/fennmoor_process_support.hpp"
#include "shell/window/window_support.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {
namespace {

// A page of text shows many shades; a window that is mapped but not yet drawn, one or two.
constexpr std::size_t kPaintedColours = 24;

struct CloseDisplay {
    void operator()(::Display* display) const { XCloseDisplay(display); }
};
using Connection = std::unique_ptr<::Display, CloseDisplay>;

std::filesystem::path icon_theme() {
    const char* chosen = std::getenv("FENNMOOR_ICON_THEME");
    return chosen ? chosen : FENNMOOR_ICON_THEME;
}

std::pair<std::string, std::string> class_hint(::Display* display, Window window) {
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) return {};
    std::pair<std::string, std::string> names{hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
    XFree(hint.res_name);
    XFree(hint.res_class);
    return names;
}

// The square sizes of the icons that _NET_WM_ICON holds (each one's width and height, then its
// pixels), and whether any of their pixels is not wholly transparent.
struct WindowIcons {
    std::set<long> sizes;
    bool drawn = false;
};

WindowIcons window_icons(::Display* display, Window window) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    WindowIcons icons;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1L << 22, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Format 32 comes as longs, whatever their width on this machine.
        const long* values = reinterpret_cast<const long*>(data);
        for (unsigned long at = 0; at + 2 <= count;) {
            const long width = values[at], height = values[at + 1];
            const unsigned long pixels = static_cast<unsigned long>(width * height);
            if (width <= 0 || at + 2 + pixels > count) break;
            if (width == height) icons.sizes.insert(width);
            for (unsigned long i = 0; i < pixels && !icons.drawn; ++i) icons.drawn = (values[at + 2 + i] >> 24) & 0xff;
            at += 2 + pixels;
        }
    }
    if (data) XFree(data);
    return icons;
}

// What the window shows, as a picture; null while it is not on the screen.
struct DestroySurface {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Picture = std::unique_ptr<cairo_surface_t, DestroySurface>;

Picture picture_of(::Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return nullptr;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return nullptr;
    Picture picture(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image->width, image->height));
    cairo_surface_flush(picture.get());
    unsigned char* rows = cairo_image_surface_get_data(picture.get());
    const int stride = cairo_image_surface_get_stride(picture.get());
    for (int y = 0; y < image->height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(rows + y * stride);
        for (int x = 0; x < image->width; ++x) row[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y));
    }
    cairo_surface_mark_dirty(picture.get());
    XDestroyImage(image);
    return picture;
}

std::size_t colour_count(cairo_surface_t* picture) {
    const unsigned char* rows = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    std::unordered_set<std::uint32_t> colours;
    for (int y = 0; y < cairo_image_surface_get_height(picture); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rows + y * stride);
        colours.insert(row, row + cairo_image_surface_get_width(picture));
    }
    return colours.size();
}

TEST(ApplicationIdentity, TheWindowIsNamedAfterItsDesktopEntryShowsTheIconAndDrawsTheFirstPage) {
    TempDir tmp;
    // Where a user's own install puts its icons ($XDG_DATA_HOME/icons), the first place the program
    // looks for its own.
    std::filesystem::create_directories(tmp.path() / "data" / "icons");
    std::filesystem::create_symlink(icon_theme(), tmp.path() / "data" / "icons" / "hicolor");
    FennmoorProcess app(tmp.path(), "info,shell=debug");
    ASSERT_GT(app.pid(), 0);
    Connection display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display);

    std::optional<unsigned long> window;
    ASSERT_TRUE(spin_until([&] { return (window = x_window_of(display.get(), app.pid())).has_value(); }))
        << app.standard_error();
    ASSERT_TRUE(spin_until([&] { return app.log().find("page loaded uri=") != std::string::npos; }))
        << app.log() << app.standard_error();
    Picture page;
    ASSERT_TRUE(spin_until([&] {
        page = picture_of(display.get(), *window);
        return page && colour_count(page.get()) >= kPaintedColours;
    })) << "the window showed no page";
    const auto shot = std::filesystem::path(FENNMOOR_TEST_ARTIFACTS) / "first-page.png";
    std::filesystem::create_directories(shot.parent_path());
    EXPECT_EQ(cairo_surface_write_to_png(page.get(), shot.c_str()), CAIRO_STATUS_SUCCESS);

    const auto [instance, window_class] = class_hint(display.get(), *window);
    EXPECT_EQ(instance, kIdentifier);
    EXPECT_EQ(window_class, kIdentifier);
    const WindowIcons icons = window_icons(display.get(), *window);
    EXPECT_EQ(icons.sizes, (std::set<long>{16, 24, 32, 48, 64, 128}));
    EXPECT_TRUE(icons.drawn);

    ASSERT_TRUE(close_x_window(app.pid()));
    EXPECT_EQ(app.wait(), 0) << app.standard_error();
}

}  // namespace
}  // namespace fennmoor::testing
