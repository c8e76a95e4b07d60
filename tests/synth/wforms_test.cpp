// The wave tables' defining entries and the random generator's first draws.
#include "synth/random.h"
#include "synth/wforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace synth {
namespace {

class WaveTables : public testing::Test {
  protected:
    static void SetUpTestSuite() { buildWaveTables(); }
    static float entry(int table, std::size_t k) { return wforms[table * kTableEntries + k]; }
};

TEST_F(WaveTables, DefiningEntries) {
    const double pi = std::numbers::pi;
    struct Case {
        int table;
        std::size_t k;
        float expected;
    };
    const Case cases[] = {
        {0, 0, static_cast<float>(std::sin(pi * 0x1p-15))}, // one step past zero
        {0, 16383, 1.0f},
        {0, 32767, static_cast<float>(std::sin(pi))},       // sin pi, a tiny positive value
        {0, 65535, static_cast<float>(std::sin(2.0 * pi))}, // sin 2 pi, a tiny negative one
        {1, 0, -1.0f + 0x1p-15f},
        {1, 32767, 0.0f},
        {1, 65535, 1.0f},
        {2, 0, -1.0f},
        {2, 32767, -1.0f},
        {2, 32768, 1.0f},
        {2, 65535, 1.0f},
        {3, 0, static_cast<float>(2.0 * (1.0 - 0x1p-15) * (1.0 - 0x1p-15) - 1.0)},
        {3, 32767, -1.0f},
        {3, 65535, 1.0f},
        {4, 16383, 0.0f},
        {4, 32767, -1.0f},
        {4, 65535, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entry(c.table, c.k), c.expected) << "table " << c.table << " entry " << c.k;
    EXPECT_GT(entry(0, 32767), 0.0f);
    EXPECT_LT(entry(0, 65535), 0.0f);
}

TEST_F(WaveTables, NoiseIteratesTheSineMapFromTheUnroundedValue) {
    double y = -1.0;
    for (std::size_t k = 0; k < 4; ++k) {
        y = std::sin(std::numbers::pi * (y + 0x1p-15));
        EXPECT_EQ(entry(5, k), static_cast<float>(y)) << "entry " << k;
    }
    // The map keeps the values in [-1, 0) and wanders over the whole range without settling.
    const float* noise = wforms + 5 * kTableEntries;
    const std::set<float> distinct(noise, noise + kTableEntries);
    EXPECT_EQ(*distinct.begin(), -1.0f);
    EXPECT_LT(*distinct.rbegin(), 0.0f);
    EXPECT_GT(distinct.size(), kTableEntries * 9 / 10);
}

TEST(RandomGenerator, FirstDrawsFromStateZero) {
    // The first rotation count is 0, the second 31.
    std::uint32_t state = 0;
    const int expected[] = {0, -1, -2, -6, -322};
    for (int value : expected)
        EXPECT_EQ(draw(state), value);
}

TEST(RandomGenerator, DrawIsTheLowHalfReadAsSigned) {
    std::uint32_t state = 0x12348001u; // low five bits 1: rotate right by one
    EXPECT_EQ(draw(state), -32767);
    EXPECT_EQ(state, 0x891A3FFFu);
}

} // namespace
} // namespace synth
