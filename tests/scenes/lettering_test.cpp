// The stroke lettering drawn alone as the obstacle bake draws it (time channel 0): black and
// finite away from the letters, the lit letters in the middle, the same picture every time.
#include "scenes_gl.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using testgl::kHeight;
using testgl::kWidth;

class Lettering : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { frame = new std::vector<std::uint8_t>(draw(128)); }
    static void TearDownTestSuite() { delete frame; }

    // The picture over a screen cleared to grey level `clear`, bottom row first.
    static std::vector<std::uint8_t> draw(std::uint8_t clear) {
        scenetest::ensureScenes();
        testgl::clearTo(clear, clear, clear);
        scenes::scenePass(scenes::Program::Lettering, 0);
        return testgl::readRGB();
    }

    static inline std::vector<std::uint8_t>* frame = nullptr; // drawn once, over grey
};

std::uint8_t red(const std::vector<std::uint8_t>& rgb, int x, int y) {
    return rgb[(std::size_t(y) * kWidth + x) * 3];
}

TEST_F(Lettering, BordersAreFreeFluidAndTheLettersFillTheMiddle) {
    const std::vector<std::uint8_t>& rgb = *frame;
    int left = kWidth, right = -1, bottom = kHeight, top = -1;
    long borderObstacles = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (red(rgb, x, y) == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            bottom = std::min(bottom, y), top = std::max(top, y);
            borderObstacles += x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
        }
    EXPECT_EQ(borderObstacles, 0);
    EXPECT_NEAR(left, 284, 4);
    EXPECT_NEAR(right, 1416, 4);
    EXPECT_NEAR(bottom, 208, 4);
    EXPECT_NEAR(top, 1020, 4);
}

TEST_F(Lettering, EveryPixelIsWrittenTheSameEachTime) {
    EXPECT_TRUE(draw(255) == *frame);
}

TEST_F(Lettering, FarCornersAreExactlyBlackBeforeClamping) {
    constexpr int kBlock = 4;
    const std::vector<float> corners = scenetest::drawFloatBlocks(
        scenes::Program::Lettering, 0,
        {{0, 0}, {kWidth - kBlock, 0}, {0, kHeight - kBlock}, {kWidth - kBlock, kHeight - kBlock}},
        kBlock);
    for (float value : corners)
        EXPECT_EQ(value, 0.0f);
}

} // namespace
