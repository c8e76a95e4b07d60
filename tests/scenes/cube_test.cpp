// The path-traced cube: one full frame drawn once per process and shared (it costs seconds on a
// software rasteriser), checked for coverage, repeatability and the diagonal colour fringes; an
// early frame drawn only in small scissored blocks into a float target.
#include "scenes_gl.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using testgl::kHeight;
using testgl::kWidth;

constexpr int kLocalTime = 667; // timeline value 23000

class Cube : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { frame = new std::vector<std::uint8_t>(draw(20, 40, 60)); }
    static void TearDownTestSuite() { delete frame; }

    static std::vector<std::uint8_t> draw(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        scenetest::ensureScenes();
        testgl::clearTo(r, g, b);
        scenes::scenePass(scenes::Program::Cube, kLocalTime);
        return testgl::readRGB();
    }

    // Pearson correlation of channel c along row y against green shifted by (shift, shift).
    static double correlationWithGreen(int c, int y, int shift) {
        double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
        int n = 0;
        for (int x = 40; x < kWidth - 40; ++x, ++n) {
            const double a = at(x, y, c), b = at(x + shift, y + shift, 1);
            sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b;
        }
        const double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
        return cov / std::sqrt(va * vb + 1e-9);
    }

    // The diagonal shift in 0..30 pixels, signed by `sign`, that best matches channel c to green.
    static int bestShift(int c, int y, int sign) {
        int best = 0;
        double bestScore = correlationWithGreen(c, y, 0);
        for (int shift = 1; shift <= 30; ++shift) {
            const double score = correlationWithGreen(c, y, sign * shift);
            if (score > bestScore) best = shift, bestScore = score;
        }
        return sign * best;
    }

    static int at(int x, int y, int c) { return (*frame)[(std::size_t(y) * kWidth + x) * 3 + c]; }

    static inline std::vector<std::uint8_t>* frame = nullptr;
};

TEST_F(Cube, EveryPixelIsWrittenTheSameEachTime) {
    const std::vector<std::uint8_t> again = draw(230, 10, 130);
    long differing = 0;
    for (std::size_t i = 0; i < again.size(); ++i)
        differing += again[i] != (*frame)[i];
    EXPECT_EQ(differing, 0);
}

TEST_F(Cube, RedAndBlueShowThePictureDisplacedDiagonallyAgainstGreen) {
    for (int y : {100, 300, 540, 777, 950}) {
        const double py = (y + 0.5) / 540.0 - 1.0;
        // Red looks up and to the right by s_r, blue down and to the left by s_b (in pixels).
        const double redShift = 540.0 * (0.03 + 0.01 * std::sin(29.0 * py));
        const double blueShift = -540.0 * (0.03 + 0.01 * std::sin(25.0 * py));
        EXPECT_NEAR(bestShift(0, y, +1), redShift, 1.5) << "row " << y;
        EXPECT_NEAR(bestShift(2, y, -1), blueShift, 1.5) << "row " << y;
    }
}

TEST_F(Cube, EarlyFrameWithNegativeSampleTimesIsFinite) {
    constexpr int kBlock = 16;
    const std::vector<float> blocks =
        scenetest::drawFloatBlocks(scenes::Program::Cube, 1,
                                   {{0, 0},
                                    {kWidth - kBlock, 0},
                                    {kWidth / 2, kHeight / 2},
                                    {0, kHeight - kBlock},
                                    {kWidth - kBlock, kHeight - kBlock}},
                                   kBlock);
    for (float value : blocks)
        EXPECT_TRUE(std::isfinite(value) && value >= 0.0f) << value;
}

} // namespace
