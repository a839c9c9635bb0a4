// The program's window as the desktop meets it: named by the application identifier, which the
// desktop entry is named after, showing the installed icon and the first page. FENNMOOR_BIN names
// the program (this build's, or one that a package installed) and FENNMOOR_ICON_THEME the hicolor
// folder installed with it (by default this build's).
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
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

std::filesystem::path icon_theme() {
    const char* chosen = std::getenv("FENNMOOR_ICON_THEME");
    return chosen ? chosen : FENNMOOR_ICON_THEME;
}

struct DestroySurface {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Picture = std::unique_ptr<cairo_surface_t, DestroySurface>;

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

    ASSERT_TRUE(spin_until([&] { return find_x_window(app.pid()).has_value(); })) << app.standard_error();
    ASSERT_TRUE(spin_until([&] { return app.log().find("page loaded uri=") != std::string::npos; }))
        << app.log() << app.standard_error();
    Picture page;
    ASSERT_TRUE(spin_until([&] {
        page.reset(x_window_picture(app.pid()));
        return page && colour_count(page.get()) >= kPaintedColours;
    })) << "the window showed no page";
    const auto shot = std::filesystem::path(FENNMOOR_TEST_ARTIFACTS) / "first-page.png";
    std::filesystem::create_directories(shot.parent_path());
    EXPECT_EQ(cairo_surface_write_to_png(page.get(), shot.c_str()), CAIRO_STATUS_SUCCESS);

    const auto window = find_x_window(app.pid());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->instance, kIdentifier);
    EXPECT_EQ(window->window_class, kIdentifier);
    EXPECT_EQ(window->icon_sizes, (std::set<long>{16, 24, 32, 48, 64, 128}));
    EXPECT_TRUE(window->icon_drawn);

    ASSERT_TRUE(close_x_window(app.pid()));
    EXPECT_EQ(app.wait(), 0) << app.standard_error();
}

}  // namespace
}  // namespace fennmoor::testing
