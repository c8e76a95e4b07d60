// The final conversion against models of its own parts worked out another way: the high-pass's
// answer to a step from its closed form, the true peak of the output by a long, finely
// oversampled sinc reconstruction in long double, the limiter's recovery after a burst and its
// one gain for both channels, the low end folded to the middle and the shelf's designed levels.
#include "synth/master.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace synth {
namespace {

constexpr long double kPiL = 3.141592653589793238462643383279502884L;

struct Stereo {
    std::vector<std::int16_t> frames;
    // Sample i of channel c, in full scale units.
    double at(int c, long i) const { return frames[2 * i + c] / 32767.0; }
    // The largest magnitude of channel c over samples [from, to).
    double peak(int c, long from, long to) const {
        double top = 0;
        for (long i = from; i < to; ++i)
            top = std::max(top, std::fabs(at(c, i)));
        return top;
    }
};

Stereo master(const std::vector<float>& left, const std::vector<float>& right) {
    Stereo out{std::vector<std::int16_t>(2 * left.size())};
    masterSong(left.data(), right.data(), left.size(), out.frames.data());
    return out;
}

Stereo master(const std::vector<float>& both) {
    return master(both, both);
}

// The largest magnitude of the band-limited signal through out's samples [from, to), found at
// 16 points per sample with a 64-tap Blackman-windowed sinc, in full scale units.
double truePeak(const Stereo& stereo, int c, long from, long to) {
    const std::vector<std::int16_t>& out = stereo.frames;
    constexpr int kHalf = 32, kOver = 16;
    const long n = static_cast<long>(out.size() / 2);
    long double top = 0;
    for (long i = from; i < to; ++i)
        for (int q = 0; q < kOver; ++q) {
            const long double t = i + static_cast<long double>(q) / kOver;
            long double v = 0;
            for (long k = i - kHalf + 1; k <= i + kHalf; ++k) {
                if (k < 0 || k >= n) continue;
                const long double d = t - k;
                const long double sinc = d == 0 ? 1 : std::sin(kPiL * d) / (kPiL * d);
                const long double w = 0.42L + 0.5L * std::cos(kPiL * d / kHalf) +
                                      0.08L * std::cos(2 * kPiL * d / kHalf);
                v += out[2 * k + c] * sinc * w;
            }
            top = std::max(top, std::fabs(v));
        }
    return static_cast<double>(top / 32767.0L);
}

std::vector<float> sine(long frames, double amplitude, double hz) {
    std::vector<float> mix(static_cast<std::size_t>(frames));
    for (long i = 0; i < frames; ++i)
        mix[i] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * i / 44100.0 + 0.3));
    return mix;
}

// A second-order section in long double, designed from its corner, Q and shelf gain by the
// usual bilinear recipes, for checking the literals the master runs.
struct LongBiquad {
    long double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    long double run(long double x) {
        const long double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

LongBiquad allPass(long double hz) {
    const long double w = 2 * kPiL * hz / 44100, alpha = std::sin(w) / std::sqrt(2.0L);
    const long double a0 = 1 + alpha, c = std::cos(w);
    return {(1 - alpha) / a0, -2 * c / a0, 1, -2 * c / a0, (1 - alpha) / a0};
}

LongBiquad highShelf(long double hz, long double dB) {
    const long double a = std::pow(10.0L, dB / 40), w = 2 * kPiL * hz / 44100;
    const long double c = std::cos(w), alpha = std::sin(w) / std::sqrt(2.0L), r = std::sqrt(a);
    const long double a0 = (a + 1) - (a - 1) * c + 2 * r * alpha;
    return {a * ((a + 1) + (a - 1) * c + 2 * r * alpha) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
            a * ((a + 1) + (a - 1) * c - 2 * r * alpha) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
            ((a + 1) - (a - 1) * c - 2 * r * alpha) / a0};
}

// A constant switched on at sample 0 leaves the high-pass as c * pole^i: the DC drains away.
// The same in both channels is all mid, which then goes through the crossover's all-pass and
// the shelf; the model runs those as designed (150 Hz; -8 dB above 5 kHz) in long double.
TEST(Master, AStepDrainsAsTheHighPassClosedFormSays) {
    for (const float c : {0.25f, -0.5f, 0.01f}) {
        SCOPED_TRACE(c);
        const Stereo out = master(std::vector<float>(30000, c));
        LongBiquad mid = allPass(kMonoBelowHz), shelf = highShelf(5000, -8);
        for (long i = 0; i < 30000; ++i) {
            const long double drained = c * std::pow(static_cast<long double>(kDcPole), i);
            const long double expected = 32767.0L * kMasterGain * shelf.run(mid.run(drained));
            ASSERT_NEAR(out.frames[2 * i], static_cast<double>(expected), 0.51) << i;
            ASSERT_EQ(out.frames[2 * i + 1], out.frames[2 * i]) << i;
        }
        EXPECT_EQ(out.frames[2 * 29999], 0); // 10.5 Hz corner: silent well within a second
    }
}

// Loud tones of every register come out with their true peak under the ceiling, no sample at
// full scale, and the limiter holding them near the ceiling rather than far below it.
TEST(Master, LoudTonesKeepTheirTruePeakUnderTheCeiling) {
    struct Case {
        double amplitude, hz;
    };
    const Case cases[] = {{3.0, 55.0},    {1.5, 1000.0},  {4.0, 5512.5},
                          {3.0, 11025.0}, {2.5, 14700.0}, {8.0, 17000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amplitude << " at " << c.hz << " Hz");
        const Stereo out = master(sine(44100, c.amplitude, c.hz));
        for (long i = 0; i < 44100; ++i)
            ASSERT_EQ(out.frames[2 * i + 1], out.frames[2 * i]) << i; // the same mix both sides
        EXPECT_LT(out.peak(0, 0, 44100), 1.0);
        const double peak = truePeak(out, 0, 20000, 22000);
        EXPECT_LE(peak, std::pow(10.0, -1.0 / 20.0));
        EXPECT_GE(peak, kMasterCeiling * std::pow(10.0, -1.0 / 20.0));
    }
}

// Quiet music passes at the plain gain; after a loud burst the gain comes back within a second.
TEST(Master, QuietSignalPassesAtTheGainAndRecoversAfterABurst) {
    std::vector<float> mix = sine(3 * 44100, 0.2, 440.0);
    const std::vector<float> loud = sine(3 * 44100, 2.0, 440.0);
    for (long i = 44100; i < 44100 + 4410; ++i)
        mix[i] = loud[i];
    const Stereo out = master(mix);
    const auto peakOf = [&](long from, long to) { return out.peak(0, from, to); };
    const double plain = 0.2 * kMasterGain;
    EXPECT_NEAR(peakOf(30000, 44000), plain, 0.002);
    EXPECT_LE(peakOf(44100, 48510), kMasterCeiling);
    EXPECT_NEAR(peakOf(2 * 44100, 3 * 44100 - 100), plain, 0.002);
}

// One channel's burst turns the other down by the same factor: a quiet tone on the right loses
// as much as the loud one on the left, so the picture between them stays where it was.
TEST(Master, OneGainTurnsBothChannelsDownTogether) {
    const std::vector<float> quiet = sine(44100, 0.2, 440.0), loud = sine(44100, 2.0, 1000.0);
    const Stereo alone = master(std::vector<float>(44100, 0.0f), quiet);
    const Stereo both = master(loud, quiet);
    const double leftGain = both.peak(0, 20000, 40000) / (2.0 * kMasterGain);
    const double rightGain = both.peak(1, 20000, 40000) / alone.peak(1, 20000, 40000);
    EXPECT_LT(leftGain, 0.5);
    EXPECT_NEAR(rightGain, leftGain, 0.01);
}

// A tone on one side only: at 50 Hz it comes out in the middle, halved on each side (the other
// side gets half the tone through the crossover's low half, twice a second-order Butterworth
// low-pass, 1 / (1 + (f/fc)^4) at a third of the 150 Hz corner; the side signal's high half is
// 38 dB down there), less the DC high-pass's |1 - z^-1| / |1 - pole z^-1|; at 2 kHz it stays
// where it was, on the left alone.
TEST(Master, TheLowEndFoldsToTheMiddleAndTheRestKeepsItsPlace) {
    const std::vector<float> silence(44100, 0.0f);
    const Stereo low = master(sine(44100, 0.4, 50.0), silence);
    const double lowLeft = low.peak(0, 20000, 40000), lowRight = low.peak(1, 20000, 40000);
    const double w = 2 * M_PI * 50.0 / 44100, pole = kDcPole;
    const double dcGain =
        std::sqrt((2 - 2 * std::cos(w)) / (1 - 2 * pole * std::cos(w) + pole * pole));
    const double f = 50.0 / kMonoBelowHz, half = 0.4 * kMasterGain * 0.5 * dcGain;
    EXPECT_NEAR(lowRight, half / (1 + f * f * f * f), 0.001);
    EXPECT_NEAR(lowLeft, half, 0.004);
    double difference = 0;
    for (long i = 20000; i < 40000; ++i)
        difference = std::max(difference, std::fabs(low.at(0, i) - low.at(1, i)));
    EXPECT_LT(difference, 0.03 * lowLeft);

    const Stereo high = master(sine(44100, 0.4, 2000.0), silence);
    EXPECT_NEAR(high.peak(0, 20000, 40000), 0.4 * kMasterGain, 0.01);
    EXPECT_LT(high.peak(1, 20000, 40000), 0.002);
}

// The shelf as designed: flat well under its corner, half its cut (-4 dB) at the 5 kHz corner,
// the whole -8 dB near the top.
TEST(Master, TheHighShelfCutsTheTopByItsDesign) {
    struct Case {
        double hz, dB, tolerance;
    };
    const Case cases[] = {{300.0, 0.0, 0.05}, {5000.0, -4.0, 0.1}, {16000.0, -8.0, 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz");
        const Stereo out = master(sine(44100, 0.25, c.hz));
        const double level = truePeak(out, 0, 30000, 30400) / (0.25 * kMasterGain);
        EXPECT_NEAR(20 * std::log10(level), c.dB, c.tolerance);
    }
}

} // namespace
} // namespace synth
