// Envelope segments, the saturator, the song's envelope shapes and the decimation filter.
#include "synth/envelope.h"
#include "synth/oscillator.h"
#include "synth/songdata.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace synth {
namespace {

// Rounding is half to even: 0.5 gives 16383.5, a tie that goes to the even 16384, while 2^-16
// gives 0.49998, which rounds down to 0, so a segment can have no samples.
TEST(Envelope, SegmentLengthRoundsTimeTimes32767HalfToEven) {
    struct Case {
        double time;
        std::size_t samples;
    };
    const Case cases[] = {{0x1p-15, 1}, {0x1p-16, 0}, {1.0, 32767}, {0.5, 16384}, {2.0, 65534}};
    for (const Case& c : cases)
        EXPECT_EQ(segmentSamples(c.time), c.samples) << c.time;
}

// At k 256 the slope near zero is 16, the square root of k, and even an input of 1e6 stays below
// sqrt(256/255) in magnitude.
TEST(Envelope, SaturatorIsOddPassesAtKOneAndBoundsAtK256) {
    for (double x : {-3.0, -0.25, 0.0, 1e-9, 0.7, 5.0}) {
        EXPECT_EQ(saturate(x, 1.0), x);
        EXPECT_EQ(saturate(-x, 256.0), -saturate(x, 256.0));
        EXPECT_LT(std::fabs(saturate(x, 256.0)), std::sqrt(256.0 / 255.0));
    }
    EXPECT_NEAR(saturate(1e-6, 256.0) / 1e-6, 16.0, 1e-8);
    EXPECT_LT(std::fabs(saturate(1e6, 256.0)), std::sqrt(256.0 / 255.0));
}

// Amplitude and drive multiplier of 1 let the saturator pass values through, so each written
// sample is the level itself; the -9 fill marks samples that adsr has not written.
class Segments : public testing::Test {
  protected:
    std::vector<float> layer = std::vector<float>(64, 1.0f);
    std::vector<float> envelope = std::vector<float>(64, -9.0f);
    EnvelopeRun run{layer.data(), envelope.data(), 1.0, 1.0, 0, 0.0};
};

// Each sample is written with the level from before that sample's step, so a one-sample segment
// shows the old level and leaves the target for the next segment's first sample.
TEST_F(Segments, OneSampleSegmentUsesTheOldLevelThenReachesTheTarget) {
    adsr(run, 1.0, 1);
    EXPECT_EQ(envelope[0], 0.0f);
    EXPECT_EQ(run.level, 1.0);
    EXPECT_EQ(run.index, 1u);
    adsr(run, 0.0, 1);
    EXPECT_EQ(envelope[1], 1.0f);
    EXPECT_EQ(run.level, 0.0);
}

// The level moves by (target - level) / samples once per sample, and ten doubles of 0.1 do not sum
// to exactly 1.0; run.level keeps that sum and is not snapped to the target.
TEST_F(Segments, LevelEndsWhereTheAdditionsLeaveItNotAtTheTarget) {
    adsr(run, 1.0, 10); // ten additions of 0.1
    double level = 0.0;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(envelope[i], static_cast<float>(level));
        level += 0.1;
    }
    EXPECT_EQ(run.level, level);
    EXPECT_NE(run.level, 1.0);
    EXPECT_EQ(envelope[10], -9.0f);
}

// Worked: -0.75 * 0.5 * 2.0 = -0.75 goes into the saturator at k 4; with the target equal to the
// level the step is zero, so both samples match.
TEST_F(Segments, SampleIsLayerTimesAmplitudeTimesLevelThroughTheSaturator) {
    layer[0] = layer[1] = -0.75f;
    run.amplitude = 0.5;
    run.driveMul = 4.0;
    run.level = 2.0;
    adsr(run, 2.0, 2);
    EXPECT_EQ(envelope[0], static_cast<float>(saturate(-0.75 * 0.5 * 2.0, 4.0)));
    EXPECT_EQ(envelope[1], envelope[0]);
}

// With no samples nothing is written and the index stays put, but the level still takes the
// target.
TEST_F(Segments, ZeroSampleSegmentJumpsToItsTarget) {
    adsr(run, 0.5, 0);
    EXPECT_EQ(run.level, 0.5);
    EXPECT_EQ(run.index, 0u);
    EXPECT_EQ(envelope[0], -9.0f);
}

// The song's instruments on a layer of constant 1 with k = 1 and one layer, so that every
// envelope sample is the level itself.
class EnvelopeShape : public testing::Test {
  protected:
    // Drive and extra layers are removed so the envelope shape alone reaches ws.envelope.
    static Instrument plainInstrument(int index) {
        Instrument ins = songInstrument(index);
        ins.drive = 0.0f;
        ins.layers = 1;
        return ins;
    }

    // Fills the layer with ones over exactly the span that envelopeSpan predicts and checks that
    // shapeLength writes the same count.
    std::size_t shape(int instrument, int lengthTicks) {
        ws.instrument = plainInstrument(instrument);
        ws.values = layerPowers(ws.instrument);
        ws.values.driveMul = 1.0;
        const std::size_t span = envelopeSpan(ws.instrument, lengthTicks);
        std::fill_n(ws.layer, span, 1.0f);
        EXPECT_EQ(shapeLength(ws, lengthTicks), span);
        return span;
    }

    float at(std::size_t i) const { return ws.envelope[i]; }
    // ws refers to the shared vars[0], so each test overwrites what the last one left there.
    ChannelWorkspace& ws = vars[0];
};

// Segment lengths round(2^(byte / 8) * 32,767), the powers evaluated to 40 digits elsewhere
// (bc -l); instruments 3, 4 and 6 share 2's and 5's bytes.
TEST_F(EnvelopeShape, SegmentLengthsOfTheSongsInstruments) {
    struct Case {
        int instrument;
        std::size_t attack, decay, release;
    };
    const Case cases[] = {{0, 1722, 17866, 50534}, {1, 197, 3158, 128}, {2, 279, 32767, 92679},
                          {5, 2048, 32767, 92679}, {7, 29, 13777, 1},   {8, 29, 131068, 2896},
                          {9, 197, 15024, 55107},  {10, 1, 431, 46340}};
    for (const Case& c : cases) {
        const LayerValues v = layerPowers(plainInstrument(c.instrument));
        EXPECT_EQ(segmentSamples(v.attackTime), c.attack) << "instrument " << c.instrument;
        EXPECT_EQ(segmentSamples(v.decayTime), c.decay) << "instrument " << c.instrument;
        EXPECT_EQ(segmentSamples(v.releaseTime), c.release) << "instrument " << c.instrument;
    }
}

// The one-sample attack shows 0 then 1; the lowest point is the negative sustain at the note's
// end, and the release brings it back to about 0 by the span's last sample.
TEST_F(EnvelopeShape, KickHasOneSampleAttackAndFallsThroughZeroToNegativeSustain) {
    const std::size_t span = shape(10, 4);
    const std::size_t sustainEnd = 4 * kTickInternalSamples;
    EXPECT_EQ(at(0), 0.0f);
    EXPECT_EQ(at(1), 1.0f);
    EXPECT_NEAR(at(sustainEnd - 1), -7.0f / 32.0f, 1e-6f);
    EXPECT_EQ(*std::min_element(ws.envelope, ws.envelope + span), at(sustainEnd - 1));
    EXPECT_NEAR(at(span - 1), 0.0f, 1e-9f);
}

// The span is the held length, one release sample and a 32767-sample tail, and that tail is all
// zeros.
TEST_F(EnvelopeShape, HiHatReleasesInOneSample) {
    const std::size_t span = shape(7, 4);
    const std::size_t release = 4 * kTickInternalSamples;
    EXPECT_EQ(span, release + 1 + 32767);
    EXPECT_NEAR(at(release), 1.0f / 32.0f, 1e-6f);
    EXPECT_TRUE(std::all_of(ws.envelope + release + 1, ws.envelope + span,
                            [](float e) { return e == 0.0f; }));
}

// Worked: attack 197 plus decay 15024 ends at 15221, after which the zero sustain and the release
// stay below 1e-12.
TEST_F(EnvelopeShape, ZeroSustainStaysSilentAfterTheDecay) {
    const std::size_t span = shape(9, 1);
    const std::size_t decayEnd = 197 + 15024; // attack and decay, as pinned above
    EXPECT_GT(at(decayEnd / 2), 0.1f);
    EXPECT_TRUE(std::all_of(ws.envelope + decayEnd, ws.envelope + span,
                            [](float e) { return std::fabs(e) < 1e-12f; }));
}

// Worked: 29 + 131068 + release 2896 + 32767 tail = 166760, so a length that ends inside the decay
// adds no sustain and both lengths give the same samples.
TEST_F(EnvelopeShape, LengthsInsideAttackAndDecayHaveNoSustainAndShapeAlike) {
    // Cymbal (8): attack 29 and decay 131,068 samples outlast 4 and 2 ticks.
    const std::size_t span4 = shape(8, 4);
    const std::vector<float> four(ws.envelope, ws.envelope + span4);
    EXPECT_EQ(shape(8, 2), span4);
    EXPECT_EQ(span4, 166760u);
    EXPECT_TRUE(std::equal(four.begin(), four.end(), ws.envelope));
}

// Worked: span 97 gives (97 + 3) / 4 = 25 outputs; the NaNs past the span would make some output
// non-finite if they were read, and out[25] keeps its -1.
TEST(Decimation, WritesCeilQuarterOfTheSpanAndReadsNothingPastIt) {
    for (std::size_t span : {96u, 97u, 98u, 99u}) {
        std::vector<float> envelope(span, 1.0f);
        envelope.resize(span + 8, std::numeric_limits<float>::quiet_NaN());
        std::vector<float> out(span, -1.0f);
        EXPECT_EQ(decimate(envelope.data(), span, 1.0, out.data()), (span + 3) / 4);
        for (std::size_t j = 0; j < (span + 3) / 4; ++j)
            ASSERT_TRUE(std::isfinite(out[j])) << j;
        EXPECT_EQ(out[(span + 3) / 4], -1.0f);
    }
}

// Output j meets the impulse at tap 23 - 4j, so out[6] would need tap -1 and stays 0; out[10]
// reads inputs 17 to 40, all of them inside the constant run, so it shows the taps' full sum of
// 850.
TEST(Decimation, ImpulseMeetsEachTapInItsWindowAndConstantGainIs850TimesVolume) {
    std::vector<float> envelope(64, 0.0f);
    envelope[0] = 1.0f;
    std::vector<float> out(16);
    const double volume = 28.0 / 65536.0;
    decimate(envelope.data(), 64, volume, out.data());
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(out[j], static_cast<float>(volume * resamp[23 - 4 * j]));
    EXPECT_EQ(out[6], 0.0f);

    std::fill(envelope.begin(), envelope.end(), 1.0f);
    decimate(envelope.data(), 64, volume, out.data());
    EXPECT_EQ(out[10], static_cast<float>(850.0 * volume));
}

} // namespace
} // namespace synth
