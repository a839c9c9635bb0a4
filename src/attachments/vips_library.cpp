/*
 * Loads libvips at run time and fills a table of function pointers from it. The first call of
 * vips_library runs open_library, which opens the shared object and looks up each call by name;
 * the outcome, success or failure, is kept in a static and handed to later callers. Binding does
 * not initialise libvips: vips_init is among the bound calls but is not called here.
 */
#include "attachments/vips_library.hpp"

#include <dlfcn.h>

#include <optional>

namespace fennmoor::attachments {
namespace {

// The soname of every libvips 8.x, the interface these headers declare.
static_assert(VIPS_MAJOR_VERSION == 8);
constexpr const char* kSoname = "libvips.so.42";

// Either `library` is set and `why` is empty, or `library` is none and `why` holds the reason.
struct Opened {
    std::optional<VipsLibrary> library;
    std::string why;
};

// `Function` is deduced from the member, so the looked-up address takes the type that the libvips
// header declares.
template <class Function>
bool bind(void* handle, const char* name, Function& out) {
    out = reinterpret_cast<Function>(::dlsym(handle, name));
    return out != nullptr;
}

Opened open_library() {
    // RTLD_NOW makes an unresolved function fail here, where it can be reported, rather than at a
    // later call; RTLD_LOCAL keeps the library's symbols out of later lookups by others.
    void* handle = ::dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return {std::nullopt, ::dlerror()};
    VipsLibrary l{};
// FENNMOOR_BIND(init) becomes bind(handle, "vips_init", l.init), so a member's name must be the
// function's name without "vips_".
#define FENNMOOR_BIND(member) bind(handle, "vips_" #member, l.member)
    const bool bound =
        FENNMOOR_BIND(version) && FENNMOOR_BIND(init) && FENNMOOR_BIND(cache_set_max) &&
        FENNMOOR_BIND(concurrency_get) && FENNMOOR_BIND(concurrency_set) && FENNMOOR_BIND(error_buffer) &&
        FENNMOOR_BIND(error_clear) && FENNMOOR_BIND(format_sizeof_unsafe) &&
        FENNMOOR_BIND(source_new_from_descriptor) && FENNMOOR_BIND(target_custom_new) &&
        FENNMOOR_BIND(jpegload_source) && FENNMOOR_BIND(pngload_source) && FENNMOOR_BIND(gifload_source) &&
        FENNMOOR_BIND(webpload_source) && FENNMOOR_BIND(pngsave_target) && FENNMOOR_BIND(jpegsave_target) &&
        FENNMOOR_BIND(image_new) && FENNMOOR_BIND(image_pipelinev) && FENNMOOR_BIND(image_generate) &&
        FENNMOOR_BIND(image_copy_memory) && FENNMOOR_BIND(image_get_width) && FENNMOOR_BIND(image_get_height) &&
        FENNMOOR_BIND(image_get_bands) && FENNMOOR_BIND(image_get_format) && FENNMOOR_BIND(image_get_interpretation) &&
        FENNMOOR_BIND(image_get_orientation) && FENNMOOR_BIND(image_get_orientation_swap) && FENNMOOR_BIND(start_one) &&
        FENNMOOR_BIND(stop_one) && FENNMOOR_BIND(region_prepare) && FENNMOOR_BIND(region_region) &&
        FENNMOOR_BIND(object_local_cb) && FENNMOOR_BIND(colourspace) && FENNMOOR_BIND(copy) &&
        FENNMOOR_BIND(extract_band) && FENNMOOR_BIND(cast_uchar) && FENNMOOR_BIND(autorot) && FENNMOOR_BIND(resize);
#undef FENNMOOR_BIND
    // The handle stays open for the process: images and their callbacks live in the library.
    if (!bound) return {std::nullopt, std::string(kSoname) + " lacks a call of the image work"};
    return {l, {}};
}

}  // namespace

const VipsLibrary* vips_library(std::string* why) {
    // A failure is kept as well, so a later call does not try to open the library again.
    static const Opened opened = open_library();
    if (why) *why = opened.why;
    return opened.library ? &*opened.library : nullptr;
}

}  // namespace fennmoor::attachments
