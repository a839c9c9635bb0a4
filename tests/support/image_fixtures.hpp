#pragma once
// Image files made on the spot with libvips, so that no binary fixture is shipped, and the facts
// that tests check of stored files.
#include <filesystem>
#include <string>
#include <vector>

namespace fennmoor::testing {

struct ImageLayout {
    int width;
    int height;
    int bands = 3;  // 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA
    bool sixteen_bit = false;
    int orientation = 0;  // an EXIF orientation tag to write, 0 for none
    int mark = 0;         // side of a white square drawn at the pixel grid's top-left corner, 0 for none
};

// Writes a patterned image in the format of `path`'s extension, or of `format` when given (a
// saver suffix with options, ".png" or ".jpg[Q=90]"), for content that does not match the name.
void write_image(const std::filesystem::path& path, const ImageLayout& layout, const std::string& format = "");

struct ImageFacts {
    int width = 0;
    int height = 0;
    int bands = 0;
    bool sixteen_bit = false;
    std::string loader;  // "jpegload", "pngload", ...
};

// Read from the header of the file, whatever its name says.
ImageFacts read_image_facts(const std::filesystem::path& path);

// The band values of one pixel of the decoded file, as stored (no orientation tag applied).
std::vector<double> read_pixel(const std::filesystem::path& path, int x, int y);

std::string read_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace fennmoor::testing
