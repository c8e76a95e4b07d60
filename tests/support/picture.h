// A PNG file read as 8-bit RGB through libpng's simplified interface, for the tools that compare
// pictures drawn by two renderers (png-diff, png-blocks).
#pragma once

#include <png.h>

#include <cstdio>
#include <vector>

namespace testpng {

struct Picture {
    png_image image{};
    std::vector<png_byte> rgb; // rows top first, three bytes a pixel
};

// Reads `path` into `picture`; false, after a line on stderr that starts with `tool`, when it
// cannot be read or decoded.
inline bool load(const char* tool, const char* path, Picture& picture) {
    picture.image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&picture.image, path)) {
        std::fprintf(stderr, "%s: cannot read %s: %s\n", tool, path, picture.image.message);
        return false;
    }
    picture.image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(picture.image));
    if (!png_image_finish_read(&picture.image, nullptr, picture.rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: cannot decode %s: %s\n", tool, path, picture.image.message);
        return false;
    }
    return true;
}

// False, after a line on stderr, unless the two pictures have one size.
inline bool sameSize(const char* tool, const char* pathA, const Picture& a, const char* pathB,
                     const Picture& b) {
    if (a.image.width == b.image.width && a.image.height == b.image.height) return true;
    std::fprintf(stderr, "%s: %s is %ux%u, %s is %ux%u\n", tool, pathA, a.image.width,
                 a.image.height, pathB, b.image.width, b.image.height);
    return false;
}

} // namespace testpng
