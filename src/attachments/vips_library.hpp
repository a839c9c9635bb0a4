#pragma once
// libvips, opened at the first image rather than with the program. Linked, it and the 38
// libraries it brings are loaded and bound (18,000 more symbol bindings) before the window's
// first line runs, and stay mapped, 4 MB of them, in a window that may never touch a photo.
#include <vips/vips.h>

#include <string>

namespace fennmoor::attachments {

// The calls of the image work, bound from the opened library.
struct VipsLibrary {
    decltype(&::vips_version) version;
    decltype(&::vips_init) init;
    decltype(&::vips_cache_set_max) cache_set_max;
    decltype(&::vips_concurrency_get) concurrency_get;
    decltype(&::vips_concurrency_set) concurrency_set;
    decltype(&::vips_error_buffer) error_buffer;
    decltype(&::vips_error_clear) error_clear;
    decltype(&::vips_format_sizeof_unsafe) format_sizeof_unsafe;
    decltype(&::vips_source_new_from_descriptor) source_new_from_descriptor;
    decltype(&::vips_target_custom_new) target_custom_new;
    decltype(&::vips_jpegload_source) jpegload_source;
    decltype(&::vips_pngload_source) pngload_source;
    decltype(&::vips_gifload_source) gifload_source;
    decltype(&::vips_webpload_source) webpload_source;
    decltype(&::vips_pngsave_target) pngsave_target;
    decltype(&::vips_jpegsave_target) jpegsave_target;
    decltype(&::vips_image_new) image_new;
    decltype(&::vips_image_pipelinev) image_pipelinev;
    decltype(&::vips_image_generate) image_generate;
    decltype(&::vips_image_copy_memory) image_copy_memory;
    decltype(&::vips_image_get_width) image_get_width;
    decltype(&::vips_image_get_height) image_get_height;
    decltype(&::vips_image_get_bands) image_get_bands;
    decltype(&::vips_image_get_format) image_get_format;
    decltype(&::vips_image_get_interpretation) image_get_interpretation;
    decltype(&::vips_image_get_orientation) image_get_orientation;
    decltype(&::vips_image_get_orientation_swap) image_get_orientation_swap;
    decltype(&::vips_start_one) start_one;
    decltype(&::vips_stop_one) stop_one;
    decltype(&::vips_region_prepare) region_prepare;
    decltype(&::vips_region_region) region_region;
    decltype(&::vips_object_local_cb) object_local_cb;
    decltype(&::vips_colourspace) colourspace;
    decltype(&::vips_copy) copy;
    decltype(&::vips_extract_band) extract_band;
    decltype(&::vips_cast_uchar) cast_uchar;
    decltype(&::vips_autorot) autorot;
    decltype(&::vips_resize) resize;
};

// The library, opened and bound once (thread-safe); none when it cannot be, with the loader's
// reason in `why`.
const VipsLibrary* vips_library(std::string* why = nullptr);

}  // namespace fennmoor::attachments
