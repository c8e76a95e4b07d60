// png-blocks: two pictures of one size compared by the mean of each channel over square blocks,
// for frames whose pixels carry noise that two renderers draw differently (the cube's path
// tracer seeds its random numbers from the bits of single-precision sums, which round
// differently in another shader compiler) while the picture under the noise is the same.
// Prints the blocks compared, how many differ in a channel's mean by more than the allowed
// difference, and the largest difference. Exit status 0 when at most the allowed number of
// blocks do, 1 when more do, 2 when a file cannot be read or the sizes differ.
// Usage: png-blocks A.png B.png BLOCK DIFFERENCE [BLOCKS]   (BLOCKS defaults to 0)
#include "support/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using testpng::Picture;

// Channel sums of the block at (bx, by), clipped to the picture; returns its pixel count.
long blockSums(const Picture& p, unsigned block, unsigned bx, unsigned by, long sums[3]) {
    const unsigned w = p.image.width, h = p.image.height;
    sums[0] = sums[1] = sums[2] = 0;
    long count = 0;
    for (unsigned y = by * block; y < std::min(h, (by + 1) * block); ++y)
        for (unsigned x = bx * block; x < std::min(w, (bx + 1) * block); ++x, ++count)
            for (int c = 0; c < 3; ++c)
                sums[c] += p.rgb[3 * (std::size_t(y) * w + x) + c];
    return count;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc > 6) {
        std::fprintf(stderr, "usage: png-blocks A.png B.png BLOCK DIFFERENCE [BLOCKS]\n");
        return 2;
    }
    const int block = std::atoi(argv[3]);
    const double allowedDifference = std::atof(argv[4]);
    const long allowedBlocks = argc > 5 ? std::atol(argv[5]) : 0;
    if (block < 1) {
        std::fprintf(stderr, "png-blocks: the block must be at least one pixel wide\n");
        return 2;
    }
    Picture a, b;
    if (!testpng::load("png-blocks", argv[1], a) || !testpng::load("png-blocks", argv[2], b) ||
        !testpng::sameSize("png-blocks", argv[1], a, argv[2], b))
        return 2;
    const unsigned columns = (a.image.width + block - 1) / block;
    const unsigned rows = (a.image.height + block - 1) / block;
    long differing = 0;
    double largest = 0;
    for (unsigned by = 0; by < rows; ++by) {
        for (unsigned bx = 0; bx < columns; ++bx) {
            long sa[3], sb[3];
            const long count = blockSums(a, block, bx, by, sa);
            blockSums(b, block, bx, by, sb);
            double worst = 0;
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::fabs(double(sa[c] - sb[c]) / double(count)));
            largest = std::max(largest, worst);
            if (worst > allowedDifference) ++differing;
        }
    }
    std::printf("png-blocks: %ld blocks of %dx%d, %ld differ in a mean by more than %g, largest "
                "difference %.2f\n",
                long(columns) * rows, block, block, differing, allowedDifference, largest);
    return differing <= allowedBlocks ? 0 : 1;
}
