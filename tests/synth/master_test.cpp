// The final conversion against models of its own parts worked out another way: the high-pass's
// answer to a step from its closed form, the true peak of the output by a long, finely
// oversampled sinc reconstruction in long double, and the limiter's recovery after a burst.
#include "synth/master.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace synth {
namespace {

constexpr long double kPiL = 3.141592653589793238462643383279502884L;

std::vector<std::int16_t> master(const std::vector<float>& mix) {
    std::vector<std::int16_t> out(2 * mix.size(), 0x5555);
    masterChannel(mix.data(), mix.size(), out.data());
    for (std::size_t i = 0; i < mix.size(); ++i)
        EXPECT_EQ(out[2 * i + 1], 0x5555) << "the other channel's half was written at " << i;
    return out;
}

// The largest magnitude of the band-limited signal through out's samples [from, to), found at
// 16 points per sample with a 64-tap Blackman-windowed sinc, in full scale units.
double truePeak(const std::vector<std::int16_t>& out, long from, long to) {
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
                v += out[2 * k] * sinc * w;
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

// A constant switched on at sample 0 leaves the high-pass as c * pole^i: the DC drains away.
TEST(Master, AStepDrainsAsTheHighPassClosedFormSays) {
    for (const float c : {0.25f, -0.5f, 0.01f}) {
        SCOPED_TRACE(c);
        const std::vector<float> mix(30000, c);
        const std::vector<std::int16_t> out = master(mix);
        for (long i = 0; i < 30000; i += 7) {
            const long double expected =
                32767.0L * kMasterGain * c * std::pow(static_cast<long double>(kDcPole), i);
            ASSERT_NEAR(out[2 * i], static_cast<double>(expected), 1.0) << i;
        }
        EXPECT_EQ(out[2 * 29999], 0); // 10.5 Hz corner: silent well within a second
    }
}

// Loud tones of every register come out with their true peak under the ceiling, no sample at
// full scale, and the limiter holding them near the ceiling rather than far below it.
TEST(Master, LoudTonesKeepTheirTruePeakUnderTheCeiling) {
    struct Case {
        double amplitude, hz;
    };
    const Case cases[] = {{3.0, 55.0},    {1.5, 1000.0},  {2.0, 5512.5},
                          {1.2, 11025.0}, {1.0, 14700.0}, {4.0, 17000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amplitude << " at " << c.hz << " Hz");
        const std::vector<std::int16_t> out = master(sine(44100, c.amplitude, c.hz));
        int top = 0;
        for (std::size_t i = 0; i < out.size(); i += 2)
            top = std::max(top, std::abs(int{out[i]}));
        EXPECT_LT(top, 32767);
        const double peak = truePeak(out, 20000, 22000);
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
    const std::vector<std::int16_t> out = master(mix);
    const auto peakOf = [&](long from, long to) {
        int top = 0;
        for (long i = from; i < to; ++i)
            top = std::max(top, std::abs(int{out[2 * i]}));
        return top / 32767.0;
    };
    const double plain = 0.2 * kMasterGain;
    EXPECT_NEAR(peakOf(30000, 44000), plain, 0.002);
    EXPECT_LE(peakOf(44100, 48510), kMasterCeiling);
    EXPECT_NEAR(peakOf(2 * 44100, 3 * 44100 - 100), plain, 0.002);
}

} // namespace
} // namespace synth
