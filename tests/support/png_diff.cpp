// png-diff: how far two pictures of one size are apart, for comparing frames that two renderers
// drew. Prints one line: the pixels compared, how many differ in any channel by more than the
// allowed difference, their share, and the largest difference. Exit status 0 when at most the
// allowed number of pixels differ by more than that, 1 when more do, 2 when a file cannot be
// read or the sizes differ.
// Usage: png-diff A.png B.png [CHANNEL_DIFFERENCE [PIXELS]]   (defaults 0 and 0: equal)
#include "support/picture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using testpng::Picture;

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: png-diff A.png B.png [CHANNEL_DIFFERENCE [PIXELS]]\n");
        return 2;
    }
    const int allowedDifference = argc > 3 ? std::atoi(argv[3]) : 0;
    const long allowedPixels = argc > 4 ? std::atol(argv[4]) : 0;
    Picture a, b;
    if (!testpng::load("png-diff", argv[1], a) || !testpng::load("png-diff", argv[2], b) ||
        !testpng::sameSize("png-diff", argv[1], a, argv[2], b))
        return 2;
    const long pixels = long(a.image.width) * a.image.height;
    long differing = 0;
    int largest = 0;
    for (long p = 0; p < pixels; ++p) {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(a.rgb[3 * p + c]) - int(b.rgb[3 * p + c])));
        largest = std::max(largest, worst);
        if (worst > allowedDifference) ++differing;
    }
    std::printf("png-diff: %ld pixels, %ld differ by more than %d (%.4f%%), largest difference "
                "%d\n",
                pixels, differing, allowedDifference, 100.0 * double(differing) / double(pixels),
                largest);
    return differing <= allowedPixels ? 0 : 1;
}
