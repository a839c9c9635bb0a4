#include "attachments/image_codec.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "attachments/vips_library.hpp"

namespace fennmoor::attachments {
namespace {

using Step = ImageFailure::Step;

// The opened library. Every call through it runs on behalf of an image, and an image exists only
// once vips_start_failure() has opened and started the library.
const VipsLibrary& lib() { return *vips_library(); }

Reason vips_reason(const char* fallback);

// libvips opens and starts once per process, at the first image; a function-local static makes
// that thread-safe. The reason when it cannot, none when it has.
const std::optional<Reason>& vips_start_failure() {
    static const std::optional<Reason> failure = []() -> std::optional<Reason> {
        std::string why;
        const VipsLibrary* vips = vips_library(&why);
        if (!vips) return "libvips could not be opened: " + why;
        // What VIPS_INIT checks: the library has the interface that these headers declare.
        if (vips->version(3) - vips->version(5) != VIPS_LIBRARY_CURRENT - VIPS_LIBRARY_AGE) {
            return Reason("libvips has another interface than the one built against");
        }
        if (vips->init("fennmoor") != 0) return vips_reason("libvips could not start");
        // Every upload decodes afresh; cached operations would only hold on to pixels.
        vips->cache_set_max(0);
        // The decoder and the encoder each run in one thread, so workers past four only add
        // strips held in flight: eight raise a 24-megapixel upload's peak by a further 25 MB.
        vips->concurrency_set(std::min(4, vips->concurrency_get()));
        return std::nullopt;
    }();
    return failure;
}

// libvips's accumulated error text, on one line, and clears it.
Reason vips_reason(const char* fallback) {
    std::string text = lib().error_buffer();
    lib().error_clear();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ';');
    return text.empty() ? Reason(fallback) : text;
}

std::unexpected<ImageFailure> failure(Step step, const char* fallback) {
    return std::unexpected(ImageFailure{step, vips_reason(fallback), std::nullopt});
}

// A failure while reading `image`'s pixels through later steps is the decoder's when it says so.
std::unexpected<ImageFailure> failure_reading(const Image& image, const char* fallback) {
    return failure(image.decode_failed() ? Step::Decode : Step::Encode, fallback);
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

// Reads the header only; the pixels are decoded in one pass from top to bottom as they are
// asked for. Truncated or corrupt data fails instead of decoding as grey. `shrink` (1, 2, 4 or
// 8) lets the JPEG decoder scale down as it decodes; the other formats ignore it.
VipsImage* open_header(VipsSource* source, Format format, int shrink) {
    VipsImage* out = nullptr;
    int rc = -1;
    switch (format) {
        case Format::Jpeg:
            rc = lib().jpegload_source(source, &out, "access", VIPS_ACCESS_SEQUENTIAL, "fail_on", VIPS_FAIL_ON_ERROR,
                                       "shrink", shrink, nullptr);
            break;
        case Format::Png:
            rc = lib().pngload_source(source, &out, "access", VIPS_ACCESS_SEQUENTIAL, "fail_on", VIPS_FAIL_ON_ERROR,
                                      nullptr);
            break;
        case Format::Gif:
            rc = lib().gifload_source(source, &out, "access", VIPS_ACCESS_SEQUENTIAL, "fail_on", VIPS_FAIL_ON_ERROR,
                                      nullptr);
            break;
        case Format::Webp:
            rc = lib().webpload_source(source, &out, "access", VIPS_ACCESS_SEQUENTIAL, "fail_on", VIPS_FAIL_ON_ERROR,
                                       nullptr);
            break;
    }
    return rc == 0 ? out : nullptr;
}

using DecodeFlag = std::shared_ptr<std::atomic<bool>>;

int watch_generate(VipsRegion* out, void* seq, void*, void* flag, gboolean*) {
    auto* in = static_cast<VipsRegion*>(seq);
    if (lib().region_prepare(in, &out->valid) != 0) {
        static_cast<std::atomic<bool>*>(flag)->store(true);
        return -1;
    }
    return lib().region_region(out, in, &out->valid, out->valid.left, out->valid.top);
}

// The decoder's image as it is, except that a failure to produce its pixels raises `flag`: the
// decoder then runs inside the encoder's pipeline, whose error alone would not say which failed.
VipsImage* watch(VipsImage* decoder, const DecodeFlag& flag) {
    VipsImage* out = lib().image_new();
    if (lib().image_pipelinev(out, VIPS_DEMAND_STYLE_THINSTRIP, decoder, nullptr) != 0 ||
        lib().image_generate(out, lib().start_one, watch_generate, lib().stop_one, decoder, flag.get()) != 0) {
        g_object_unref(out);
        return nullptr;
    }
    g_object_ref(decoder);
    g_signal_connect(out, "close", G_CALLBACK(lib().object_local_cb), decoder);
    // The flag lives as long as the pipeline that raises it.
    g_object_set_data_full(G_OBJECT(out), "fennmoor-decode-flag", new DecodeFlag(flag),
                           [](gpointer kept) { delete static_cast<DecodeFlag*>(kept); });
    return out;
}

// The image in the file behind `fd`, from its start, ready to be decoded as it is read.
std::expected<Image, ImageFailure> open_decoder(int fd, int shrink) {
    if (const auto& why = vips_start_failure()) return std::unexpected(ImageFailure{Step::Decode, *why, std::nullopt});
    auto format = sniff(fd);
    if (!format) return std::unexpected(ImageFailure{Step::Decode, format.error(), std::nullopt});
    // The source reads on from the descriptor's offset, which an earlier decode left at the end.
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        return std::unexpected(ImageFailure{Step::Decode, std::strerror(errno), std::nullopt});
    }
    VipsSource* source = lib().source_new_from_descriptor(fd);
    if (!source) return failure(Step::Decode, "the file could not be read");
    VipsImage* header = open_header(source, *format, shrink);
    g_object_unref(source);
    if (!header) return failure(Step::Decode, "the image could not be decoded");
    auto flag = std::make_shared<std::atomic<bool>>(false);
    VipsImage* watched = watch(header, flag);
    g_object_unref(header);
    if (!watched) return failure(Step::Decode, "the image could not be decoded");
    return Image(watched, flag);
}

// The new image made by `step` from `image`'s, keeping its decoder's flag.
template <class Make>
std::expected<Image, ImageFailure> derive(const Image& image, const char* fallback, Make&& step) {
    VipsImage* out = nullptr;
    if (step(image.vips(), &out) != 0) return failure_reading(image, fallback);
    return Image(out, image.decode_flag());
}

// Colour types that PNG cannot carry (CMYK from a JPEG) become RGB; all others stay as decoded.
std::expected<Image, ImageFailure> png_colour(const Image& image) {
    return derive(image, "colour conversion failed", [](VipsImage* in, VipsImage** out) {
        if (lib().image_get_interpretation(in) == VIPS_INTERPRETATION_CMYK) {
            return lib().colourspace(in, out, VIPS_INTERPRETATION_sRGB, nullptr);
        }
        return lib().copy(in, out, nullptr);
    });
}

std::expected<Image, ImageFailure> to_rgb8(const Image& image) {
    auto rgb = derive(image, "colour conversion failed", [](VipsImage* in, VipsImage** out) {
        return lib().colourspace(in, out, VIPS_INTERPRETATION_sRGB, nullptr);
    });
    if (rgb && lib().image_get_bands(rgb->vips()) > 3) {
        rgb = derive(*rgb, "dropping the alpha channel failed",
                     [](VipsImage* in, VipsImage** out) { return lib().extract_band(in, out, 0, "n", 3, nullptr); });
    }
    if (rgb && lib().image_get_format(rgb->vips()) != VIPS_FORMAT_UCHAR) {
        rgb = derive(*rgb, "conversion to 8 bits failed",
                     [](VipsImage* in, VipsImage** out) { return lib().cast_uchar(in, out, nullptr); });
    }
    return rgb;
}

struct SinkState {
    const ByteSink* out;
    std::optional<AppError> error;
};

gint64 sink_write(VipsTargetCustom*, gpointer data, gint64 length, gpointer user) {
    auto* state = static_cast<SinkState*>(user);
    auto written = (*state->out)(std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(length)));
    if (!written) {
        state->error = std::move(written.error());
        return -1;
    }
    return length;
}

// Runs `save` of `image` into a target that hands each piece of bytes to `out`.
template <class Save>
std::expected<void, ImageFailure> save_to(const Image& image, const ByteSink& out, Save&& save) {
    SinkState state{&out, std::nullopt};
    VipsTargetCustom* target = lib().target_custom_new();
    g_signal_connect(target, "write", G_CALLBACK(sink_write), &state);
    const int rc = save(image.vips(), &target->parent_object);
    g_object_unref(target);
    if (rc == 0) return {};
    if (state.error) {
        lib().error_clear();
        return std::unexpected(ImageFailure{Step::Write, {}, std::move(state.error)});
    }
    return failure_reading(image, "the image could not be encoded");
}

// The image in memory, where it can be read in any order; its decode, if any, happens now.
std::expected<Image, ImageFailure> into_memory(const Image& image) {
    VipsImage* held = lib().image_copy_memory(image.vips());
    if (!held) return failure_reading(image, "the image could not be decoded");
    return Image(held, nullptr);
}

// Phones and cameras keep the sensor's grid and say in the orientation tag how to turn it
// upright; the tag goes with the turn. Only the mirror keeps the rows in their decoded order.
std::expected<Image, ImageFailure> upright(Image image) {
    if (lib().image_get_orientation(image.vips()) > 2) {
        auto held = into_memory(image);
        if (!held) return forward_error(held);
        image = std::move(*held);
    }
    return derive(image, "the image could not be turned upright",
                  [](VipsImage* in, VipsImage** out) { return lib().autorot(in, out, nullptr); });
}

// What VIPS_IMAGE_SIZEOF_IMAGE gives, through the opened library.
std::uint64_t pixel_bytes(const VipsImage* image) {
    return lib().format_sizeof_unsafe(image->BandFmt) * image->Bands * image->Xsize * image->Ysize;
}

}  // namespace

Image::Image(VipsImage* image, std::shared_ptr<const std::atomic<bool>> decode_failed)
    : image_(image), decode_failed_(std::move(decode_failed)) {}
void Image::Unref::operator()(VipsImage* image) const { g_object_unref(image); }
int Image::width() const { return lib().image_get_width(image_.get()); }
int Image::height() const { return lib().image_get_height(image_.get()); }

std::expected<Image, ImageFailure> open_image(int fd) {
    auto image = open_decoder(fd, 1);
    if (!image) return image;
    const std::uint64_t needed = pixel_bytes(image->vips());
    if (needed > kDecodeLimitBytes) {
        return std::unexpected(ImageFailure{Step::Decode,
                                            "Memory limit exceeded: " + std::to_string(image->width()) + " x " +
                                                std::to_string(image->height()) + " pixels need " +
                                                std::to_string(needed >> 20) + " MiB, the limit is " +
                                                std::to_string(kDecodeLimitBytes >> 20) + " MiB",
                                            std::nullopt});
    }
    return upright(std::move(*image));
}

std::expected<void, ImageFailure> write_png(const Image& image, const ByteSink& out) {
    auto colour = png_colour(image);
    if (!colour) return forward_error(colour);
    return save_to(*colour, out, [](VipsImage* in, VipsTarget* target) {
        return lib().pngsave_target(in, target, "strip", TRUE, nullptr);
    });
}

std::expected<void, ImageFailure> write_jpeg(const Image& image, const ByteSink& out) {
    auto rgb = to_rgb8(image);
    if (!rgb) return forward_error(rgb);
    return save_to(*rgb, out, [](VipsImage* in, VipsTarget* target) {
        return lib().jpegsave_target(in, target, "Q", kJpegQuality, "strip", TRUE, nullptr);
    });
}

std::pair<int, int> thumbnail_size(int width, int height) {
    if (width == kThumbnailBox && height == kThumbnailBox) return {width, height};
    const double factor = std::min(double(kThumbnailBox) / width, double(kThumbnailBox) / height);
    auto side = [&](int length) { return std::max(1, static_cast<int>(std::round(length * factor))); };
    return {side(width), side(height)};
}

std::expected<Image, ImageFailure> make_thumbnail(int fd, int width, int height) {
    const auto [thumb_width, thumb_height] = thumbnail_size(width, height);
    // The decoder's scaling averages whole blocks; the filter still does the last factor of two or
    // more, so the result stays that of the triangle filter to the eye.
    const double reduction = std::min(double(width) / thumb_width, double(height) / thumb_height);
    const int shrink = reduction >= 16 ? 8 : reduction >= 8 ? 4 : reduction >= 4 ? 2 : 1;
    auto decoded = open_decoder(fd, shrink);
    if (!decoded) return forward_error(decoded);
    auto rgb = to_rgb8(*decoded);
    if (!rgb) return forward_error(rgb);

    // Resampled as stored, turned upright once small.
    const bool turned = lib().image_get_orientation_swap(rgb->vips());
    const int target_width = turned ? thumb_height : thumb_width;
    const int target_height = turned ? thumb_width : thumb_height;
    Image sized = std::move(*rgb);
    if (target_width != sized.width() || target_height != sized.height()) {
        // Enlarging reads the rows out of order; it only happens below 200 × 200 pixels.
        if (target_width > sized.width() || target_height > sized.height()) {
            auto held = into_memory(sized);
            if (!held) return forward_error(held);
            sized = std::move(*held);
        }
        // gap 0: one true triangle filter over the whole reduction left, not a box pre-shrink.
        const double hscale = double(target_width) / sized.width();
        const double vscale = double(target_height) / sized.height();
        auto resized = derive(sized, "the image could not be resized", [&](VipsImage* in, VipsImage** out) {
            return lib().resize(in, out, hscale, "vscale", vscale, "kernel", VIPS_KERNEL_LINEAR, "gap", 0.0, nullptr);
        });
        if (!resized) return forward_error(resized);
        sized = std::move(*resized);
    }
    return upright(std::move(sized));
}

}  // namespace fennmoor::attachments
