// The page's native form controls as WebKit draws them in the real window, in both themes: what a
// screenshot shows, not what the style sheet asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "ipc/json.hpp"
#include "shell/window/app_window_support.hpp"

namespace fennmoor::testing {
namespace {

using FormControlsTest = AppWindowTest;

double luminance(std::uint32_t pixel) {
    auto linear = [](unsigned channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(pixel >> 16 & 0xff) + 0.7152 * linear(pixel >> 8 & 0xff) + 0.0722 * linear(pixel & 0xff);
}

// The contrast of the box's text against its background: the box's most common colour against
// the colour that stands out from it most (1 to 21).
double text_contrast(cairo_surface_t* shot, int left, int top, int width, int height) {
    cairo_surface_flush(shot);
    const unsigned char* data = cairo_image_surface_get_data(shot);
    const int stride = cairo_image_surface_get_stride(shot);
    std::map<std::uint32_t, int> counts;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            ++counts[reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xffffff];
        }
    }
    const double background = luminance(std::ranges::max_element(counts, {}, [](auto& c) { return c.second; })->first);
    double most = 1;
    for (const auto& [pixel, count] : counts) {
        const double l = luminance(pixel);
        most = std::max(most, (std::max(l, background) + 0.05) / (std::min(l, background) + 0.05));
    }
    return most;
}

TEST_F(FormControlsTest, ADropDownsTextIsReadableInBothThemes) {
    for (const bool dark : {false, true}) {
        const auto box = ipc::parse_json(in_page(std::string("document.documentElement.classList.toggle('dark', ") +
                                                 (dark ? "true" : "false") + R"();
          location.hash = '#/garden';
          const select = await waitFor(() => document.querySelector('select'));
          await new Promise((r) => setTimeout(r, 300));
          const r = select.getBoundingClientRect();
          return [Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height)];)"));
        ASSERT_TRUE(box);
        cairo_surface_t* shot = snapshot(window_->view());
        ASSERT_NE(shot, nullptr);
        // Inside the border, which has a colour of its own, and left of the arrow, which is drawn apart.
        const double contrast =
            text_contrast(shot, int((*box)[0]) + 3, int((*box)[1]) + 3, int((*box)[2]) * 6 / 10, int((*box)[3]) - 6);
        EXPECT_GE(contrast, 4.5) << (dark ? "dark" : "light");
        cairo_surface_write_to_png(
            shot, (std::string(FENNMOOR_TEST_ARTIFACTS) + (dark ? "/select-dark.png" : "/select-light.png")).c_str());
        cairo_surface_destroy(shot);
    }
}

// WebKit fills the parts of an empty date field with today's date; drawn as text, they would read
// as a date that the record does not hold.
TEST_F(FormControlsTest, AnEmptyDateFieldShowsNoDate) {
    const auto box = ipc::parse_json(in_page(R"(
      location.hash = '#/garlic';
      (await waitFor(() => button('New record'))).click();
      const field = await waitFor(() => document.querySelector('[role="dialog"] input[type="date"]'));
      await new Promise((r) => setTimeout(r, 300));
      const r = field.getBoundingClientRect();
      return [field.value, Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height)];)"));
    ASSERT_TRUE(box);
    EXPECT_EQ((*box)[0], "");
    cairo_surface_t* shot = snapshot(window_->view());
    ASSERT_NE(shot, nullptr);
    // Inside the border and left of the picker's button.
    EXPECT_LT(text_contrast(shot, int((*box)[1]) + 3, int((*box)[2]) + 3, int((*box)[3]) * 6 / 10, int((*box)[4]) - 6),
              1.5);
    cairo_surface_write_to_png(shot, (std::string(FENNMOOR_TEST_ARTIFACTS) + "/empty-date.png").c_str());
    cairo_surface_destroy(shot);
}

}  // namespace
}  // namespace fennmoor::testing
