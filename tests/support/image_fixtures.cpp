/*
 * Makes test images with libvips from a computed pattern and reads back their header facts, single
 * pixels or raw bytes. write_image() chains lazy operations from coordinates to a typed image,
 * then saves it by file name or through a memory buffer. The entry points that use libvips call
 * start_vips() first, and their failure messages take its error text through take_error().
 */
#include "support/image_fixtures.hpp"

#include <gtest/gtest.h>
#include <vips/vips.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace fennmoor::testing {
namespace {

void start_vips() {
    // The static runs the start once per process; after a failed start each later call reports it
    // again.
    static const bool started = VIPS_INIT("fennmoor-tests") == 0;
    if (!started) ADD_FAILURE() << "libvips did not start";
}

std::string take_error() {
    // The error buffer accumulates, so it is emptied here to keep this text out of the next
    // message.
    std::string text = vips_error_buffer();
    vips_error_clear();
    return text;
}

}  // namespace

void write_image(const std::filesystem::path& path, const ImageLayout& layout, const std::string& format) {
    start_vips();
    VipsImage* xy = nullptr;
    ASSERT_EQ(vips_xyz(&xy, layout.width, layout.height, nullptr), 0) << take_error();
    // Bands from x, y and x + y, so every fixture has detail to resample.
    VipsImage* x = nullptr;
    VipsImage* y = nullptr;
    VipsImage* sum = nullptr;
    vips_extract_band(xy, &x, 0, nullptr);
    vips_extract_band(xy, &y, 1, nullptr);
    vips_add(x, y, &sum, nullptr);
    // The first `bands` entries are used: one band is x alone, three are x, y and their sum, and a
    // fourth repeats x.
    VipsImage* channels[4] = {x, y, sum, x};
    VipsImage* joined = nullptr;
    ASSERT_EQ(vips_bandjoin(channels, &joined, layout.bands, nullptr), 0) << take_error();
    VipsImage* cast = nullptr;
    // 257 stretches 0..255 over the full 16-bit range, as 255 * 257 = 65535.
    const double scale = layout.sixteen_bit ? 257.0 : 1.0;
    VipsImage* wrapped = nullptr;
    // Wrapping keeps values in a byte before the cast. At x = 200, y = 100 the bands are 200, 100
    // and 300 - 256 = 44; in 16 bits the last is stored as 44 * 257 = 11308.
    vips_remainder_const1(joined, &wrapped, 256, nullptr);
    VipsImage* scaled = nullptr;
    vips_linear1(wrapped, &scaled, scale, 0, nullptr);
    ASSERT_EQ(vips_cast(scaled, &cast, layout.sixteen_bit ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR, nullptr), 0);
    if (layout.mark) {
        // Drawing changes pixels in place, so it needs an image held in memory rather than a lazy
        // one. The square starts at the top left corner, which lets a test tell how the picture
        // was turned.
        VipsImage* marked = vips_image_copy_memory(cast);
        ASSERT_NE(marked, nullptr) << take_error();
        std::vector<double> white(static_cast<std::size_t>(layout.bands), layout.sixteen_bit ? 65535.0 : 255.0);
        ASSERT_EQ(
            vips_draw_rect(marked, white.data(), layout.bands, 0, 0, layout.mark, layout.mark, "fill", TRUE, nullptr),
            0)
            << take_error();
        g_object_unref(cast);
        // The marked copy takes over the name, so the release at the end covers it too.
        cast = marked;
    }
    VipsImage* typed = nullptr;
    const auto interpretation = layout.bands <= 2
                                    ? (layout.sixteen_bit ? VIPS_INTERPRETATION_GREY16 : VIPS_INTERPRETATION_B_W)
                                    : (layout.sixteen_bit ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB);
    vips_copy(cast, &typed, "interpretation", interpretation, nullptr);
    // Set on the header only: the pixels stay unrotated, and 0 adds no tag.
    if (layout.orientation) vips_image_set_int(typed, VIPS_META_ORIENTATION, layout.orientation);
    int rc = 0;
    // With no format the path's extension picks the encoder. A given one, such as ".png", decides
    // the content alone, so the file's name may disagree with it.
    if (format.empty())
        rc = vips_image_write_to_file(typed, path.c_str(), nullptr);
    else {
        void* buffer = nullptr;
        std::size_t length = 0;
        rc = vips_image_write_to_buffer(typed, format.c_str(), &buffer, &length, nullptr);
        if (rc == 0) {
            write_bytes(path, std::string(static_cast<const char*>(buffer), length));
            g_free(buffer);
        }
    }
    EXPECT_EQ(rc, 0) << take_error();
    // x is released once although it can fill two bands, since the join holds its own references.
    for (VipsImage* image : {xy, x, y, sum, joined, wrapped, scaled, cast, typed}) g_object_unref(image);
}

ImageFacts read_image_facts(const std::filesystem::path& path) {
    start_vips();
    ImageFacts facts;
    // Opening reads the header, which is enough for these facts; a file that does not open leaves
    // them at their defaults.
    VipsImage* image = vips_image_new_from_file(path.c_str(), nullptr);
    if (!image) {
        ADD_FAILURE() << "not an image: " << path << ": " << take_error();
        return facts;
    }
    facts.width = vips_image_get_width(image);
    facts.height = vips_image_get_height(image);
    facts.bands = vips_image_get_bands(image);
    facts.sixteen_bit = vips_image_get_format(image) == VIPS_FORMAT_USHORT;
    const char* loader = nullptr;
    // The loader's name shows which format the content really has, whatever the extension says.
    if (vips_image_get_string(image, VIPS_META_LOADER, &loader) == 0 && loader) facts.loader = loader;
    g_object_unref(image);
    return facts;
}

std::vector<double> read_pixel(const std::filesystem::path& path, int x, int y) {
    start_vips();
    VipsImage* image = vips_image_new_from_file(path.c_str(), nullptr);
    if (!image) {
        ADD_FAILURE() << "not an image: " << path << ": " << take_error();
        return {};
    }
    double* values = nullptr;
    int count = 0;
    std::vector<double> pixel;
    // Gives one value per band in an array that the caller must free; a point outside the image
    // fails and leaves `pixel` empty.
    if (vips_getpoint(image, &values, &count, x, y, nullptr) == 0) {
        pixel.assign(values, values + count);
        g_free(values);
    } else {
        ADD_FAILURE() << "no pixel " << x << "," << y << " in " << path << ": " << take_error();
    }
    g_object_unref(image);
    return pixel;
}

std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps the bytes exact, and an existing file is replaced.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace fennmoor::testing
