#pragma once
// Image work of the attachment store, on libvips: decoding JPEG, PNG, GIF and WebP (chosen by
// the content's leading bytes, never by the name), PNG and JPEG encoding, and the thumbnail.
// Failures are the decoder's or encoder's own reason; the caller names the step.
#include <cstdint>
#include <expected>
#include <memory>
#include <string>

typedef struct _VipsImage VipsImage;

namespace fennmoor::attachments {

using Reason = std::string;

// Decoding allocates at most this much for the pixels; a larger image is refused from its header.
inline constexpr std::uint64_t kDecodeLimitBytes = 512ull << 20;
inline constexpr int kThumbnailBox = 200;
inline constexpr int kJpegQuality = 75;

class Image {
public:
    int width() const;
    int height() const;
    VipsImage* vips() const { return image_.get(); }

    // Takes over one reference.
    explicit Image(VipsImage* image);

private:
    struct Unref {
        void operator()(VipsImage* image) const;
    };
    std::unique_ptr<VipsImage, Unref> image_;
};

// Decodes the whole of the file behind `fd` (read from its start) into memory, in the colour type
// it was stored in, turned upright as its orientation tag says; only the first frame of an
// animation.
std::expected<Image, Reason> decode_image(int fd);

// PNG in the decoded colour type (alpha kept), with no metadata of the source.
std::expected<std::string, Reason> encode_png(const Image& image);
// 8-bit RGB (an alpha channel is dropped, not blended), quality 75, with no metadata of the source.
std::expected<std::string, Reason> encode_jpeg(const Image& image);

// The size that fits width × height into the 200 × 200 box keeping the aspect ratio, each side
// rounded half away from zero and at least 1; small images are enlarged.
std::pair<int, int> thumbnail_size(int width, int height);
// The image resampled to thumbnail_size with a triangle (linear) filter, as 8-bit RGB.
std::expected<Image, Reason> make_thumbnail(const Image& image);

}  // namespace fennmoor::attachments
