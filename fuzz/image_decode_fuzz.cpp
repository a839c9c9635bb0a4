// The attachment store's image work on any bytes: opening (the content picks the decoder), then
// what an upload does with the image: PNG and JPEG encoding as the pixels decode, and the
// thumbnail decoded afresh, which must come out at the size the box rule gives.
#include <sys/mman.h>
#include <unistd.h>
#include <vips/vips.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "attachments/image_codec.hpp"
#include "attachments/written_files.hpp"

namespace {

using namespace fennmoor::attachments;

// Images with more pixels are left to the decode limit's own tests: a few hundred bytes of PNG
// can name a picture of hundreds of megabytes, and its decode alone would take seconds here.
constexpr std::uint64_t kMaxPixels = 1u << 20;

bool is_small_enough(const std::uint8_t* data, std::size_t size) {
    VipsImage* header = vips_image_new_from_buffer(data, size, "", "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
    vips_error_clear();
    if (!header) return true;  // the decoder's refusal is what is fuzzed
    const auto pixels = std::uint64_t(vips_image_get_width(header)) * std::uint64_t(vips_image_get_height(header));
    g_object_unref(header);
    return pixels <= kMaxPixels;
}

// Only the loaders that the store's own sniffing can pick: the others are never reached from it.
bool is_decoded_by_the_store(const std::uint8_t* data, std::size_t size) {
    const char* loader = vips_foreign_find_load_buffer(data, size);
    vips_error_clear();
    if (!loader) return true;
    const std::string_view name(loader);
    return name == "VipsForeignLoadJpegBuffer" || name == "VipsForeignLoadPngBuffer" ||
           name == "VipsForeignLoadNsgifBuffer" || name == "VipsForeignLoadWebpBuffer";
}

[[noreturn]] void stop(const std::string& why) {
    std::fprintf(stderr, "image_decode fuzzer: %s\n", why.c_str());
    std::abort();
}

int memory_file() {
    static const int fd = [] {
        const int made = ::memfd_create("fuzzed-image", 0);
        if (made < 0) stop("no memory file");
        return made;
    }();
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (VIPS_INIT("fennmoor-fuzz") != 0) stop("libvips did not start");
    // One thread: what a fault touched is then on the stack that reports it.
    vips_concurrency_set(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!is_decoded_by_the_store(data, size) || !is_small_enough(data, size)) return 0;
    const int fd = memory_file();
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) stop("writing the input");

    auto image = open_image(fd);
    if (!image) return 0;
    const ByteSink discard = [](std::string_view) -> fennmoor::Result<void> { return {}; };
    (void)write_png(*image, discard);
    (void)write_jpeg(*image, discard);
    auto thumbnail = make_thumbnail(fd, image->width(), image->height());
    if (!thumbnail) return 0;
    const auto [width, height] = thumbnail_size(image->width(), image->height());
    if (thumbnail->width() != width || thumbnail->height() != height) {
        stop("thumbnail " + std::to_string(thumbnail->width()) + "x" + std::to_string(thumbnail->height()) + " for " +
             std::to_string(image->width()) + "x" + std::to_string(image->height()));
    }
    (void)write_jpeg(*thumbnail, discard);
    return 0;
}
