// The layer oscillator: phase rounding and wrap, modulation, and the per-layer recurrences on
// the song's own instruments.
#include "synth/oscillator.h"
#include "synth/songdata.h"
#include "synth/wforms.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace synth {
namespace {

double noteStep(int noteNumber) {
    double f = basefreq;
    for (int i = 0; i <= noteNumber; ++i)
        f = f * halfnote;
    return f;
}

class Oscillator : public testing::Test {
  protected:
    static void SetUpTestSuite() { buildWaveTables(); }
    void SetUp() override { std::fill_n(ws.layer, layerSpan(0), 0.0f); }
    static float saw(long index) { return wforms[kTableEntries + (index & 0xFFFF)]; }
    ChannelWorkspace& ws = vars[0];
};

// A saw carrier has a distinct value at every entry, so each sample names the index it read.
TEST_F(Oscillator, CarrierReadsTheTableAtThePhaseRoundedHalfToEven) {
    struct Case {
        double step;
        float depthBase; // with a square modulator at the same step
        std::vector<long> indices;
    };
    const Case cases[] = {
        {1024.0, 0.0f, {0, 1024, 2048, 3072}},
        {0.5, 0.0f, {0, 0, 1, 2, 2, 2}},           // ties go to the even neighbour
        {-1024.0, 0.0f, {0, 64512, 63488}},        // a falling phase wraps to the top
        {-0.5, 0.0f, {0, 0, 65535, 65534, 65534}}, // -0.5 -> 0, -1.5 -> -2, -2.5 -> -2
        {1024.0, 4096.0f, {61440, 62464, 63488}},  // square -1 times depth 4096 shifts back
    };
    for (const Case& c : cases) {
        std::fill_n(ws.layer, layerSpan(0), 0.0f);
        ws.instrument = Instrument{};
        ws.instrument.waveA = 1 * kTableEntries;
        ws.instrument.waveB = 2 * kTableEntries;
        ws.instrument.depthBase = c.depthBase;
        ws.instrument.layers = 1;
        mklayer(ws, c.step, 0);
        for (std::size_t i = 0; i < c.indices.size(); ++i)
            EXPECT_EQ(ws.layer[i], saw(c.indices[i])) << "step " << c.step << " sample " << i;
    }
}

TEST_F(Oscillator, LayersAddIntoTheBufferOverTheFirstLengthAndTheTail) {
    ws.instrument = Instrument{};
    ws.instrument.waveA = 1 * kTableEntries;
    ws.instrument.layers = 2;
    std::fill_n(ws.layer, layerSpan(1) + 1, 0.0f);
    mklayer(ws, 1024.0, 1);
    mklayer(ws, 1024.0, 1);
    const std::size_t last = layerSpan(1) - 1;
    EXPECT_EQ(ws.layer[1], 2.0f * saw(1024));
    EXPECT_EQ(ws.layer[last], 2.0f * saw(static_cast<long>(last) * 1024));
    EXPECT_EQ(ws.layer[last + 1], 0.0f);
}

// Kick (10): detune byte 0 holds the carrier at f exactly; its modulator's detune is wide
// enough to push some layers' steps below zero.
TEST_F(Oscillator, KickCarrierIsUndetunedWhileSomeModulatorStepsRunBackwards) {
    ws.instrument = songInstrument(10);
    ws.randomState = static_cast<std::uint32_t>(ws.instrument.seed);
    const double f = noteStep(36);
    int backwards = 0;
    for (int layer = 0; layer < ws.instrument.layers; ++layer) {
        mklayer(ws, f, 0);
        EXPECT_EQ(ws.values.stepA, f) << "layer " << layer;
        backwards += ws.values.stepB < 0.0;
    }
    EXPECT_GT(backwards, 0);
    EXPECT_LT(backwards, ws.instrument.layers);
    for (std::size_t i = 0; i < layerSpan(0); ++i)
        ASSERT_TRUE(std::isfinite(ws.layer[i]));
}

// Hi-hat (7): depthRand byte 0 gives every layer the depth base, and decay bytes 0 give rates of
// exactly 1, so the carrier stays five octaves up and the depth never moves.
TEST_F(Oscillator, HiHatHoldsItsDepthAndPitchFactorThroughTheLayer) {
    ws.instrument = songInstrument(7);
    ws.randomState = static_cast<std::uint32_t>(ws.instrument.seed);
    for (int layer = 0; layer < 3; ++layer) {
        mklayer(ws, noteStep(60), 0);
        EXPECT_EQ(ws.values.depth, 5.0 * 4096.0);
        EXPECT_EQ(ws.values.pitchMulA, 32.0);
        EXPECT_EQ(ws.values.pitchRateA, 1.0);
    }
}

// Each power is the exact value rounded once to double: the expected values are 2^x evaluated to
// 40 digits elsewhere (bc -l) for the decoded single-precision field x, and the compiler rounds
// the literal once. Instrument 5's glide rate and 2's drive come out wrong if a power is taken in
// single precision first.
TEST(LayerPowers, AreTheExactPowersOfTheFieldsRoundedOnce) {
    struct Case {
        int instrument;
        double LayerValues::*power;
        const char* name;
        double expected;
    };
    const Case cases[] = {
        {5, &LayerValues::pitchRateA, "pitchRateA", 0.9999998605625884955023506936484586408548},
        {2, &LayerValues::driveMul, "driveMul", 1.0905077326652576592070106557607079789927},
        {0, &LayerValues::pitchRateA, "pitchRateA", 0.9997879555965861216545258015280316116574},
        {0, &LayerValues::depthRate, "depthRate", 0.9999092355224753291738475240998887466219},
        {1, &LayerValues::pitchRateB, "pitchRateB", 0.9986471128909701735881213180859204080581},
        {1, &LayerValues::attackTime, "attackTime", 0.0060242610367497688422355150862919329739},
        {9, &LayerValues::pitchMulA, "pitchMulA", 1.7817974853570723049729213399355947578747},
        {10, &LayerValues::pitchMulB, "pitchMulB", 0.0052142176058868301883141923815244407754},
        {7, &LayerValues::releaseTime, "releaseTime", 0x1p-15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layerPowers(songInstrument(c.instrument)).*c.power, c.expected)
            << "instrument " << c.instrument << " " << c.name;
}

// Lead (0) lets its depth decay and bass (1) glides from six octaves below: both recurrences are
// geometric in their distance from the resting value (0 for the depth, 1 for the pitch factor).
TEST_F(Oscillator, DepthAndPitchFactorDecayGeometrically) {
    const double n = static_cast<double>(layerSpan(0));
    ws.instrument = songInstrument(0);
    ws.randomState = 0; // draws 0, -1, -2: the depth starts at -2 * depthRand + depthBase
    mklayer(ws, noteStep(48), 0);
    const double depth0 = -2.0 * ws.instrument.depthRand + ws.instrument.depthBase;
    EXPECT_NEAR(ws.values.depth / depth0 / std::pow(ws.values.depthRate, n), 1.0, 1e-9);

    ws.instrument = songInstrument(1);
    ASSERT_EQ(ws.instrument.pitchA, -6.0f);
    mklayer(ws, noteStep(24), 0);
    const double glide = (ws.values.pitchMulA - 1.0) / (0x1p-6 - 1.0);
    EXPECT_NEAR(glide / std::pow(ws.values.pitchRateA, n), 1.0, 1e-6); // +1 -1 each step
    EXPECT_LT(ws.values.pitchMulA, 1.0);
}

} // namespace
} // namespace synth
