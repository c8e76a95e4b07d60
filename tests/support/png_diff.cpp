// png_diff: how far two PNG pictures of one size differ, channel by channel (red, green, blue;
// alpha is ignored, as neither side's picture has any to show). Prints the largest channel
// difference, and how many pixels have a channel differing by more than --over, and with
// --at-most PERCENT (and --max M) says whether that share (and that largest difference) is within
// the tolerance. Exit status: 0 within (or no tolerance given), 1 outside, 2 on a bad argument or
// an unreadable file.
// Usage: png_diff A.png B.png [--over D] [--at-most PERCENT] [--max M]
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Picture {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

bool load(const char* path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        std::fprintf(stderr, "png_diff: %s: %s\n", path, image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "png_diff: %s: %s\n", path, image.message);
        return false;
    }
    return true;
}

[[noreturn]] void usage() {
    std::fputs("usage: png_diff A.png B.png [--over D] [--at-most PERCENT] [--max M]\n", stderr);
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) usage();
    int over = 0, maxAllowed = 255;
    double atMost = -1;
    for (int i = 3; i < argc; i += 2) {
        if (i + 1 >= argc) usage();
        if (std::strcmp(argv[i], "--over") == 0) over = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--at-most") == 0) atMost = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--max") == 0) maxAllowed = std::atoi(argv[i + 1]);
        else usage();
    }
    Picture a, b;
    if (!load(argv[1], a) || !load(argv[2], b)) return 2;
    if (a.width != b.width || a.height != b.height) {
        std::printf("sizes differ: %ux%u against %ux%u\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    long pixelsOver = 0;
    int largest = 0;
    const std::size_t pixels = std::size_t(a.width) * a.height;
    for (std::size_t p = 0; p < pixels; ++p) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(int(a.rgb[3 * p + c]) - int(b.rgb[3 * p + c]));
            if (d > worst) worst = d;
        }
        if (worst > over) ++pixelsOver;
        if (worst > largest) largest = worst;
    }
    const double share = 100.0 * double(pixelsOver) / double(pixels);
    std::printf("largest channel difference %d; %ld pixels (%.4f%%) differ by more than %d\n",
                largest, pixelsOver, share, over);
    if (atMost < 0) return 0;
    const bool within = share <= atMost && largest <= maxAllowed;
    std::printf("%s: at most %.4f%% over %d and none over %d allowed\n",
                within ? "within" : "OUTSIDE", atMost, over, maxAllowed);
    return within ? 0 : 1;
}
