#pragma once
// Image work of the attachment store, on libvips: decoding JPEG, PNG, GIF and WebP (chosen by
// the content's leading bytes, never by the name), PNG and JPEG encoding, and the thumbnail.
// Pixels stream from the source file through the encoder to the written bytes, a band of rows at
// a time, so a photo is never held decoded whole unless turning it upright needs that.
#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "attachments/written_files.hpp"
#include "error.hpp"

typedef struct _VipsImage VipsImage;

namespace fennmoor::attachments {

using Reason = std::string;

// Decoding allocates at most this much for the pixels; a larger image is refused from its header.
inline constexpr std::uint64_t kDecodeLimitBytes = 512ull << 20;
inline constexpr int kThumbnailBox = 200;
inline constexpr int kJpegQuality = 75;

// Why an image step failed. Since the pixels are decoded while the encoder reads them, a corrupt
// source shows only then, and is told apart from the encoder's own failure.
struct ImageFailure {
    enum class Step { Decode, Encode, Write };
    Step step;
    Reason reason;                        // Decode, Encode: the decoder's or the encoder's words
    std::optional<AppError> write_error;  // Write: what the byte sink answered
};

class Image {
public:
    int width() const;
    int height() const;
    VipsImage* vips() const { return image_.get(); }
    // Whether reading the source's pixels failed (truncated or corrupt data).
    bool decode_failed() const { return decode_failed_ && decode_failed_->load(); }
    const std::shared_ptr<const std::atomic<bool>>& decode_flag() const { return decode_failed_; }

    // Takes over one reference; `decode_failed` is raised by the decoder that feeds the image,
    // none for pixels that are already in memory.
    Image(VipsImage* image, std::shared_ptr<const std::atomic<bool>> decode_failed);

private:
    struct Unref {
        void operator()(VipsImage* image) const;
    };
    std::unique_ptr<VipsImage, Unref> image_;
    std::shared_ptr<const std::atomic<bool>> decode_failed_;
};

// Opens the image in the file behind `fd` from its header (the file is read from its start):
// an image whose pixels would need more than the decode limit is refused before any pixel is
// read. Its pixels are decoded as an encoder reads them, in the colour type they were stored in,
// turned upright as the orientation tag says; only the first frame of an animation. A turn that
// reads the rows out of their stored order (every one but the mirror) decodes into memory first.
std::expected<Image, ImageFailure> open_image(int fd);

// PNG in the decoded colour type (alpha kept), with no metadata of the source.
std::expected<void, ImageFailure> write_png(const Image& image, const ByteSink& out);
// 8-bit RGB (an alpha channel is dropped, not blended), quality 75, with no metadata of the source.
std::expected<void, ImageFailure> write_jpeg(const Image& image, const ByteSink& out);

// The size that fits width × height into the 200 × 200 box keeping the aspect ratio, each side
// rounded half away from zero and at least 1; small images are enlarged.
std::pair<int, int> thumbnail_size(int width, int height);
// The thumbnail of the image in the file behind `fd`, whose upright size open_image gave as
// width × height, decoded afresh as it is encoded: resampled to thumbnail_size with a triangle
// (linear) filter, as 8-bit RGB, upright. A JPEG is decoded at the smallest of the scales 1/2,
// 1/4 and 1/8 that still leaves a reduction of two or more to the filter, so the full-size pixels
// are never decoded for it.
std::expected<Image, ImageFailure> make_thumbnail(int fd, int width, int height);

}  // namespace fennmoor::attachments
