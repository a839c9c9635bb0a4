#include "photos.hpp"

#include <vips/vips.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <utility>

namespace fennmoor::dataset {
namespace {

// Photo-sized enough to cost an upload what a phone picture's small copy would, small enough
// that ten thousand of them upload in about a minute.
constexpr int kLongSide = 640;
constexpr int kShortSide = 480;

AppError vips_failure(const char* step) {
    std::string text = std::string("photo ") + step + ": " + vips_error_buffer();
    vips_error_clear();
    return AppError::other(std::move(text));
}

// Every image made on the way to one photo, released together; a deque, so that a slot handed
// out stays where it is as more are added.
struct Images {
    std::deque<VipsImage*> held;
    VipsImage** slot() { return &held.emplace_back(nullptr); }
    ~Images() {
        for (VipsImage* image : held) {
            if (image) g_object_unref(image);
        }
    }
};

// A sky-over-field picture: a colour gradient from top to bottom with film-like noise, its tint
// and seed from `n`, so that no two photos of the pool are alike.
Result<void> write_photo(const std::filesystem::path& path, int n) {
    const bool portrait = n % 4 == 3;
    const int width = portrait ? kShortSide : kLongSide;
    const int height = portrait ? kLongSide : kShortSide;
    Images images;
    VipsImage** xy = images.slot();
    if (vips_xyz(xy, width, height, nullptr)) return std::unexpected(vips_failure("grid"));
    VipsImage** y = images.slot();
    if (vips_extract_band(*xy, y, 1, nullptr)) return std::unexpected(vips_failure("rows"));
    VipsImage* bands[3];
    for (int b = 0; b < 3; ++b) {
        // Each band runs from a sky value to a field value down the picture.
        const double sky[] = {120.0 + 9 * (n % 7), 160.0 + 5 * (n % 9), 220.0 - 6 * (n % 5)};
        const double field[] = {70.0 + 11 * (n % 5), 110.0 + 7 * (n % 6), 40.0 + 8 * (n % 4)};
        VipsImage** ramp = images.slot();
        if (vips_linear1(*y, ramp, (field[b] - sky[b]) / height, sky[b], nullptr))
            return std::unexpected(vips_failure("ramp"));
        VipsImage** noise = images.slot();
        if (vips_gaussnoise(noise, width, height, "mean", 0.0, "sigma", 14.0, "seed", n * 3 + b, nullptr)) {
            return std::unexpected(vips_failure("noise"));
        }
        VipsImage** band = images.slot();
        if (vips_add(*ramp, *noise, band, nullptr)) return std::unexpected(vips_failure("band"));
        bands[b] = *band;
    }
    VipsImage** joined = images.slot();
    if (vips_bandjoin(bands, joined, 3, nullptr)) return std::unexpected(vips_failure("bands"));
    VipsImage** pixels = images.slot();
    if (vips_cast(*joined, pixels, VIPS_FORMAT_UCHAR, nullptr)) return std::unexpected(vips_failure("cast"));
    VipsImage** photo = images.slot();
    if (vips_copy(*pixels, photo, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr)) {
        return std::unexpected(vips_failure("colour"));
    }
    if (vips_jpegsave(*photo, path.c_str(), "Q", 85, nullptr)) return std::unexpected(vips_failure("save"));
    return {};
}

}  // namespace

Result<PhotoPool> PhotoPool::make(int count) {
    if (VIPS_INIT("fennmoor-dataset")) return std::unexpected(vips_failure("start"));
    std::string pattern = (std::filesystem::temp_directory_path() / "fennmoor-photos-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return std::unexpected(AppError::io(std::error_code(errno, std::generic_category())));
    PhotoPool pool;
    pool.folder_ = pattern;
    for (int n = 0; n < count; ++n) {
        auto path = pool.folder_ / ("IMG_" + std::to_string(1000 + n) + ".jpg");
        if (auto written = write_photo(path, n); !written) return std::unexpected(std::move(written.error()));
        pool.files_.push_back(std::move(path));
    }
    return pool;
}

PhotoPool::PhotoPool(PhotoPool&& other) noexcept
    : folder_(std::exchange(other.folder_, {})), files_(std::move(other.files_)), next_(other.next_) {}

PhotoPool::~PhotoPool() {
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

const std::filesystem::path& PhotoPool::next() {
    const auto& file = files_[next_];
    next_ = (next_ + 1) % files_.size();
    return file;
}

}  // namespace fennmoor::dataset
