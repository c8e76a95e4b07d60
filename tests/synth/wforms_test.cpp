// The wave tables' defining entries and the random generator's first draws.
#include "synth/random.h"
#include "synth/wforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace synth {
namespace {

class WaveTables : public testing::Test {
  protected:
    static void SetUpTestSuite() { buildWaveTables(); }
    static float entry(int table, std::size_t k) { return wforms[table * kTableEntries + k]; }
};

// Sine entries are sin(pi (k + 1) 2^-15) with pi and the product in double, rounded to double
// exactly and then to float; the expected sines were made elsewhere (MPFR). sin of pi rounded is
// the tiny rounding error of pi, positive, and twice it negative at 2 pi.
TEST_F(WaveTables, DefiningEntries) {
    struct Case {
        int table;
        std::size_t k;
        float expected;
    };
    const Case cases[] = {
        {0, 0, 0x1.921fb6p-14f}, // one step past zero
        {0, 16383, 1.0f},
        {0, 32767, 0x1.1a6264p-53f},
        {0, 65535, -0x1.1a6264p-52f},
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

// The map carried in double with the exact sine rounded to double at each step (made elsewhere
// with MPFR). A sine one last bit off on the way shows later on: glibc 2.36's sine first rounds
// the wrong way at entry 89, and entry 2,862 becomes -0x1.cbff42p-7. Rounding y to float before
// the next step would change the later entries too.
TEST_F(WaveTables, NoiseIteratesTheSineMapFromTheUnroundedValue) {
    struct Case {
        std::size_t k;
        float expected;
    };
    const Case cases[] = {{0, -0x1.921fb6p-14f}, {1, -0x1.ae97bep-13f},   {2, -0x1.1febd8p-11f},
                          {3, -0x1.ab21fap-10f}, {2862, -0x1.cbff44p-7f}, {65535, -0x1.caf9a2p-2f}};
    for (const Case& c : cases)
        EXPECT_EQ(entry(5, c.k), c.expected) << "entry " << c.k;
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
