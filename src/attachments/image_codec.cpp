#include "attachments/image_codec.hpp"

#include <unistd.h>
#include <vips/vips.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace fennmoor::attachments {
namespace {

// libvips starts once per process, at the first image; a function-local static makes that
// thread-safe.
bool vips_started() {
    static const bool started = [] {
        if (VIPS_INIT("fennmoor") != 0) return false;
        // Every upload decodes afresh; cached operations would only hold on to pixels.
        vips_cache_set_max(0);
        return true;
    }();
    return started;
}

// libvips's accumulated error text, on one line, and clears it.
Reason vips_reason(const char* fallback) {
    std::string text = vips_error_buffer();
    vips_error_clear();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ';');
    return text.empty() ? Reason(fallback) : text;
}

enum class Format { Jpeg, Png, Gif, Webp };

std::expected<Format, Reason> sniff(int fd) {
    std::array<unsigned char, 12> head{};
    ssize_t got = 0;
    do {
        got = ::pread(fd, head.data(), head.size(), 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return std::unexpected(Reason(std::strerror(errno)));
    const auto n = static_cast<std::size_t>(got);
    auto starts = [&](std::size_t at, std::string_view bytes) {
        return n >= at + bytes.size() && std::memcmp(head.data() + at, bytes.data(), bytes.size()) == 0;
    };
    if (starts(0, "\xFF\xD8\xFF")) return Format::Jpeg;
    if (starts(0, "\x89PNG\r\n\x1A\n")) return Format::Png;
    if (starts(0, "GIF87a") || starts(0, "GIF89a")) return Format::Gif;
    if (starts(0, "RIFF") && starts(8, "WEBP")) return Format::Webp;
    return std::unexpected(Reason("The image format could not be determined"));
}

// Reads the header only; the pixels are decoded later, into memory ("memory": no temporary file
// for large images). Truncated or corrupt data fails instead of decoding as grey.
VipsImage* open_header(VipsSource* source, Format format) {
    VipsImage* out = nullptr;
    int rc = -1;
    switch (format) {
        case Format::Jpeg:
            rc = vips_jpegload_source(source, &out, "access", VIPS_ACCESS_SEQUENTIAL, "fail_on", VIPS_FAIL_ON_ERROR, nullptr);
            break;
        case Format::Png:
            rc = vips_pngload_source(source, &out, "access", VIPS_ACCESS_SEQUENTIAL, "fail_on", VIPS_FAIL_ON_ERROR, nullptr);
            break;
        case Format::Gif:
            rc = vips_gifload_source(source, &out, "access", VIPS_ACCESS_SEQUENTIAL, "fail_on", VIPS_FAIL_ON_ERROR, nullptr);
            break;
        case Format::Webp:
            rc = vips_webpload_source(source, &out, "access", VIPS_ACCESS_SEQUENTIAL, "fail_on", VIPS_FAIL_ON_ERROR, nullptr);
            break;
    }
    return rc == 0 ? out : nullptr;
}

// Colour types that PNG cannot carry (CMYK from a JPEG) become RGB; all others stay as decoded.
std::expected<Image, Reason> png_colour(const Image& image) {
    VipsImage* out = nullptr;
    if (vips_image_get_interpretation(image.vips()) == VIPS_INTERPRETATION_CMYK) {
        if (vips_colourspace(image.vips(), &out, VIPS_INTERPRETATION_sRGB, nullptr) != 0) {
            return std::unexpected(vips_reason("colour conversion failed"));
        }
    } else {
        g_object_ref(image.vips());
        out = image.vips();
    }
    return Image(out);
}

std::expected<Image, Reason> to_rgb8(const Image& image) {
    VipsImage* rgb = nullptr;
    if (vips_colourspace(image.vips(), &rgb, VIPS_INTERPRETATION_sRGB, nullptr) != 0) {
        return std::unexpected(vips_reason("colour conversion failed"));
    }
    Image converted(rgb);
    if (vips_image_get_bands(rgb) > 3) {
        VipsImage* three = nullptr;
        if (vips_extract_band(rgb, &three, 0, "n", 3, nullptr) != 0) {
            return std::unexpected(vips_reason("dropping the alpha channel failed"));
        }
        converted = Image(three);
    }
    if (vips_image_get_format(converted.vips()) != VIPS_FORMAT_UCHAR) {
        VipsImage* bytes = nullptr;
        if (vips_cast_uchar(converted.vips(), &bytes, nullptr) != 0) {
            return std::unexpected(vips_reason("conversion to 8 bits failed"));
        }
        converted = Image(bytes);
    }
    return converted;
}

std::string take_buffer(void* buffer, std::size_t length) {
    std::string bytes(static_cast<const char*>(buffer), length);
    g_free(buffer);
    return bytes;
}

}  // namespace

Image::Image(VipsImage* image) : image_(image) {}
void Image::Unref::operator()(VipsImage* image) const { g_object_unref(image); }
int Image::width() const { return vips_image_get_width(image_.get()); }
int Image::height() const { return vips_image_get_height(image_.get()); }

std::expected<Image, Reason> decode_image(int fd) {
    if (!vips_started()) return std::unexpected(vips_reason("libvips could not start"));
    auto format = sniff(fd);
    if (!format) return std::unexpected(format.error());

    VipsSource* source = vips_source_new_from_descriptor(fd);
    if (!source) return std::unexpected(vips_reason("the file could not be read"));
    VipsImage* header = open_header(source, *format);
    g_object_unref(source);
    if (!header) return std::unexpected(vips_reason("the image could not be decoded"));
    Image lazy(header);

    const auto needed = static_cast<std::uint64_t>(VIPS_IMAGE_SIZEOF_IMAGE(header));
    if (needed > kDecodeLimitBytes) {
        return std::unexpected("Memory limit exceeded: " + std::to_string(lazy.width()) + " x " +
                               std::to_string(lazy.height()) + " pixels need " + std::to_string(needed >> 20) +
                               " MiB, the limit is " + std::to_string(kDecodeLimitBytes >> 20) + " MiB");
    }
    VipsImage* decoded = vips_image_copy_memory(header);
    if (!decoded) return std::unexpected(vips_reason("the image could not be decoded"));
    Image stored(decoded);

    // Phones and cameras keep the sensor's grid and say in the orientation tag how to turn it
    // upright. The turn is applied here, on the decoded pixels in memory (the single-pass decode
    // cannot be read out of order), and is itself lazy: the encoders and the thumbnail read
    // through it, so no second copy of the pixels is made. The tag goes with the turn.
    VipsImage* upright = nullptr;
    if (vips_autorot(stored.vips(), &upright, nullptr) != 0) {
        return std::unexpected(vips_reason("the image could not be turned upright"));
    }
    return Image(upright);
}

std::expected<std::string, Reason> encode_png(const Image& image) {
    auto colour = png_colour(image);
    if (!colour) return std::unexpected(colour.error());
    void* buffer = nullptr;
    std::size_t length = 0;
    if (vips_pngsave_buffer(colour->vips(), &buffer, &length, "strip", TRUE, nullptr) != 0) {
        return std::unexpected(vips_reason("the image could not be encoded"));
    }
    return take_buffer(buffer, length);
}

std::expected<std::string, Reason> encode_jpeg(const Image& image) {
    auto rgb = to_rgb8(image);
    if (!rgb) return std::unexpected(rgb.error());
    void* buffer = nullptr;
    std::size_t length = 0;
    if (vips_jpegsave_buffer(rgb->vips(), &buffer, &length, "Q", kJpegQuality, "strip", TRUE, nullptr) != 0) {
        return std::unexpected(vips_reason("the image could not be encoded"));
    }
    return take_buffer(buffer, length);
}

std::pair<int, int> thumbnail_size(int width, int height) {
    if (width == kThumbnailBox && height == kThumbnailBox) return {width, height};
    const double factor = std::min(double(kThumbnailBox) / width, double(kThumbnailBox) / height);
    auto side = [&](int length) { return std::max(1, static_cast<int>(std::round(length * factor))); };
    return {side(width), side(height)};
}

std::expected<Image, Reason> make_thumbnail(const Image& image) {
    auto rgb = to_rgb8(image);
    if (!rgb) return std::unexpected(rgb.error());
    const auto [width, height] = thumbnail_size(image.width(), image.height());
    if (width == image.width() && height == image.height()) return rgb;
    // gap 0: one true triangle filter over the whole reduction, not a box pre-shrink.
    VipsImage* out = nullptr;
    if (vips_resize(rgb->vips(), &out, double(width) / image.width(), "vscale", double(height) / image.height(),
                    "kernel", VIPS_KERNEL_LINEAR, "gap", 0.0, nullptr) != 0) {
        return std::unexpected(vips_reason("the image could not be resized"));
    }
    return Image(out);
}

}  // namespace fennmoor::attachments
