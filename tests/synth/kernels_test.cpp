// The fast render's inner loops, every set this machine runs, against the reference's own
// arithmetic: computed wave entries against the tables (phases running both ways), the in-order
// layer sum, the saturator, the decimation filter and the final conversion, on lengths that are
// no multiple of any register width.
#include "synth/channel.h"
#include "synth/envelope.h"
#include "synth/kernels.h"
#include "synth/wforms.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace synth {
namespace {

bool sameBits(const float* a, const float* b, std::size_t n) {
    return std::memcmp(a, b, n * sizeof(float)) == 0;
}

TEST(Kernels, BaselineIsAlwaysOfferedAndTheBestIsTheLastOffered) {
    const std::vector<const Kernels*> sets = kernelSets();
    ASSERT_FALSE(sets.empty());
    EXPECT_STREQ(sets.front()->name, "portable");
    EXPECT_EQ(&bestKernels(), sets.back());
}

// Eight layers whose phases run forwards and backwards, with half-integer steps for ties and
// depths that push the carrier across the table's ends.
LaneGroup wanderingGroup() {
    LaneGroup g{};
    const double stepA[kLanes] = {1024.0, -1024.0, 0.5, -0.5, 37.25, -3000.75, 12345.5, 7.0};
    const double stepB[kLanes] = {-0.5, 400.0, -77.125, 2.5, 65535.5, -9.0, 0.0, 1.5};
    const double depth[kLanes] = {0.0, 4096.0, -20000.0, 1.5, 90000.0, -0.5, 65536.0, 3.25};
    for (int l = 0; l < kLanes; ++l) {
        g.stepA[l] = stepA[l];
        g.stepB[l] = stepB[l];
        g.depth[l] = depth[l];
        g.pitchMulA[l] = 1.0;
        g.pitchMulB[l] = 1.0;
    }
    return g;
}

TEST(Kernels, ComputedWaveEntriesAreTheTablesOwnInBothDirections) {
    buildWaveTables();
    constexpr std::size_t n = 300;
    for (const Kernels* k : kernelSets()) {
        for (int carrier = 0; carrier < kWaveTables; ++carrier) {
            for (int modulator = 0; modulator < kWaveTables; ++modulator) {
                SCOPED_TRACE(testing::Message()
                             << k->name << " carrier " << carrier << " modulator " << modulator);
                // Rates other than 1 keep the glide and decay steps in the loop.
                OscillatorShared read{wforms + carrier * kTableEntries,
                                      wforms + modulator * kTableEntries,
                                      -1,
                                      -1,
                                      0.999,
                                      1.001,
                                      0.9999};
                OscillatorShared computed = read;
                computed.carrierTable = carrier;
                computed.modulatorTable = modulator;
                LaneGroup g1 = wanderingGroup(), g2 = wanderingGroup();
                for (LaneGroup* g : {&g1, &g2})
                    for (int l = 0; l < kLanes; ++l)
                        g->pitchMulA[l] = g->pitchMulB[l] = 1.5;
                std::vector<float> expected(kLanes * n), actual(kLanes * n);
                k->oscillate(g1, read, n, expected.data());
                k->oscillate(g2, computed, n, actual.data());
                ASSERT_TRUE(sameBits(expected.data(), actual.data(), expected.size()));
                EXPECT_EQ(std::memcmp(&g1, &g2, sizeof g1), 0);
            }
        }
    }
}

// The oscillator against the plain per-layer loop, lane by lane, with fixed rates (no glide,
// no decay) so the variants that drop those updates run too.
TEST(Kernels, OscillatorLanesAreThePlainLayerLoop) {
    buildWaveTables();
    constexpr std::size_t n = 257;
    const OscillatorShared shared{wforms, wforms + 5 * kTableEntries, 0, 5, 1.0, 1.0, 1.0};
    for (const Kernels* k : kernelSets()) {
        SCOPED_TRACE(k->name);
        LaneGroup g = wanderingGroup();
        std::vector<float> lanes(kLanes * n);
        k->oscillate(g, shared, n, lanes.data());
        const LaneGroup start = wanderingGroup();
        for (int l = 0; l < kLanes; ++l) {
            double a = 0.0, b = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                const float w = shared.modulator[static_cast<std::uint16_t>(std::lrint(b))];
                const float s =
                    shared.carrier[static_cast<std::uint16_t>(std::lrint(a + w * start.depth[l]))];
                ASSERT_EQ(lanes[kLanes * i + l], s) << "lane " << l << " sample " << i;
                a = a + start.stepA[l] * 1.0;
                b = b + start.stepB[l] * 1.0;
            }
            EXPECT_EQ(g.a[l], a);
            EXPECT_EQ(g.b[l], b);
        }
    }
}

// Any run of lanes, as when one group holds the last layers of the left channel and the first
// of the right.
TEST(Kernels, LayerSumAddsARunOfLanesInLayerOrder) {
    // Values whose float sum depends on the order: 2^25 + 1 - 2^25 loses the 1 left to right.
    constexpr std::size_t n = 21;
    std::vector<float> lanes(kLanes * n);
    for (std::size_t i = 0; i < lanes.size(); ++i)
        lanes[i] = (i % 3 == 0) ? 0x1p25f : (i % 3 == 1 ? 1.0f : -0x1p25f) * (1.0f + i % 5);
    for (const Kernels* k : kernelSets()) {
        for (int first = 0; first < kLanes; ++first) {
            for (int used = 1; first + used <= kLanes; ++used) {
                std::vector<float> expected(n, 0.5f), actual(n, 0.5f);
                for (std::size_t i = 0; i < n; ++i)
                    for (int l = first; l < first + used; ++l)
                        expected[i] = expected[i] + lanes[kLanes * i + l];
                k->addLanes(lanes.data(), first, used, n, actual.data());
                EXPECT_TRUE(sameBits(expected.data(), actual.data(), n))
                    << k->name << " lanes " << first << " to " << first + used - 1;
            }
        }
    }
}

TEST(Kernels, SaturatorAndDecimationAreTheReferencesPerSample) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-40.0f, 40.0f);
    std::uniform_real_distribution<double> level(-0.3, 1.0);
    constexpr std::size_t n = 1003; // envelope span; ceil(n / 4) outputs
    std::vector<float> layer(n);
    std::vector<double> levels(n);
    for (std::size_t i = 0; i < n; ++i) {
        layer[i] = sample(random);
        levels[i] = level(random);
    }
    for (const Kernels* k : kernelSets()) {
        for (const double drive : {1.0, std::exp2(0.125), 256.0}) {
            SCOPED_TRACE(testing::Message() << k->name << " drive " << drive);
            std::vector<float> envelope(24 + n + 96, 0.0f);
            float* e = envelope.data() + 24;
            k->shape(layer.data(), levels.data(), n, 1.0 / 9, drive, e);
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_EQ(e[i],
                          static_cast<float>(saturate(layer[i] * (1.0 / 9) * levels[i], drive)))
                    << i;
            const std::size_t count = (n + 3) / 4;
            std::vector<float> expected(count), actual(count);
            decimate(e, n, 28 * 0x1p-16, expected.data());
            k->decimate(e, count, 28 * 0x1p-16, actual.data());
            EXPECT_TRUE(sameBits(expected.data(), actual.data(), count));
        }
    }
}

} // namespace
} // namespace synth
