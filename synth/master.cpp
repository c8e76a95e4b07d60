// The final conversion; see master.h. Each frame is first filtered (DC, mono low end, shelf,
// gain); the limiter then looks at the louder channel's true peak. The limiter's gain for
// sample j is the mean of a gain curve over samples j to j + L - 1 (L the look-ahead), and each
// curve value is at most the smallest gain any sample of the L before it needs; so sample j's
// gain is at most what j needs, and it is reached gradually over L samples instead of in one
// step. The curve rises back towards 1 at the release rate.
#include "synth/master.h"

#include "synth/crmath.h"
#include "synth/envelope.h"

#include <bit>

namespace synth {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kTaps = 8;        // interpolation taps, four each side of the gap
constexpr int kInterpDelay = 4; // samples after m that the estimate between m, m + 1 needs
constexpr int kRing = 128;      // >= L + kTaps, a power of two
static_assert(kLimiterLookahead + kTaps <= kRing);

struct Taps {
    double h[3][kTaps];
};

// Hann-windowed sinc at the three quarter points, each phase scaled to pass DC unchanged.
Taps makeTaps() {
    Taps t{};
    for (int p = 0; p < 3; ++p) {
        const double frac = 0.25 * (p + 1);
        double sum = 0.0;
        for (int j = 0; j < kTaps; ++j) {
            const double d = (j - 3) - frac;
            const double half = crSin(kPi * d / 9.0); // sin(x/2) of the window's angle x
            const double window = 1.0 - half * half;  // 0.5 + 0.5 cos(pi d / 4.5)
            t.h[p][j] = crSin(kPi * d) / (kPi * d) * window;
            sum = sum + t.h[p][j];
        }
        for (int j = 0; j < kTaps; ++j)
            t.h[p][j] = t.h[p][j] / sum;
    }
    return t;
}

// The interpolated values a quarter, half and three quarters of the way from s[3] to s[4].
void betweenSamples(const Taps& t, const double (&s)[kTaps], double (&between)[3]) {
    for (int p = 0; p < 3; ++p) {
        double sum = 0.0;
        for (int j = 0; j < kTaps; ++j)
            sum = sum + s[j] * t.h[p][j];
        between[p] = sum;
    }
}

double magnitude(double x) {
    return x < 0.0 ? -x : x;
}

// The running minimum of the last L gains: a queue of (index, gain) with rising gains.
struct WindowMin {
    long index[kRing];
    double gain[kRing];
    int head = 0, tail = 0;

    double push(long i, double g) {
        while (tail != head && !(gain[(tail - 1) & (kRing - 1)] < g))
            --tail;
        index[tail & (kRing - 1)] = i, gain[tail & (kRing - 1)] = g, ++tail;
        while (index[head & (kRing - 1)] <= i - kLimiterLookahead)
            ++head;
        return gain[head & (kRing - 1)];
    }
};

// One second-order section's memory: its last two inputs and outputs.
struct BiquadState {
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

double run(const Biquad& f, BiquadState& s, double x) {
    const double y = f.b0 * x + f.b1 * s.x1 + f.b2 * s.x2 - f.a1 * s.y1 - f.a2 * s.y2;
    s.x2 = s.x1, s.x1 = x, s.y2 = s.y1, s.y1 = y;
    return y;
}

// The filters before the limiter, for both channels.
struct Filters {
    double xPrev[2] = {}, yPrev[2] = {}; // the DC high-passes
    BiquadState mid;                     // the mid signal's all-pass
    BiquadState side[2];                 // the side signal's two high-passes
    BiquadState shelf[2];                // the high shelf, per channel
};

// One frame through the DC high-passes, the crossover to a mono low end, the shelf and the gain.
void filterFrame(Filters& f, const double (&x)[2], double (&y)[2]) {
    double dcFree[2];
    for (int c = 0; c < 2; ++c) {
        dcFree[c] = (x[c] - f.xPrev[c]) + kDcPole * f.yPrev[c];
        f.xPrev[c] = x[c], f.yPrev[c] = dcFree[c];
    }
    const double mid = run(kMidAllPass, f.mid, (dcFree[0] + dcFree[1]) * 0.5);
    const double side =
        run(kSideHighPass, f.side[1], run(kSideHighPass, f.side[0], (dcFree[0] - dcFree[1]) * 0.5));
    y[0] = run(kHighShelf, f.shelf[0], mid + side) * kMasterGain;
    y[1] = run(kHighShelf, f.shelf[1], mid - side) * kMasterGain;
}

struct Limiter {
    Taps taps = makeTaps();
    double signal[2][kRing] = {}; // the filtered signal by channel and sample index
    double curve[kRing] = {};     // the gain curve by sample index
    double curveSum = 0.0;        // of the last L curve values
    double released = 1.0;        // the curve's last value
    WindowMin needed;
};

double& at(double (&ring)[kRing], long i) {
    return ring[static_cast<std::size_t>(i) & (kRing - 1)];
}

// The largest magnitude of channel c's signal from sample m to just before m + 1.
double peakAfter(Limiter& l, int c, long m) {
    double s[kTaps];
    for (int j = 0; j < kTaps; ++j)
        s[j] = m + j - 3 < 0 ? 0.0 : at(l.signal[c], m + j - 3);
    double between[3];
    betweenSamples(l.taps, s, between);
    double peak = magnitude(s[3]);
    for (double b : between)
        peak = peak < magnitude(b) ? magnitude(b) : peak;
    return peak;
}

// v clipped to [-1, 1] (NaN taken as 0) times 32,767, rounded to the nearest integer, ties to
// even: adding kRoundingBias leaves the integer in the low bits.
std::int16_t toSample(double v) {
    v = v < -1.0 ? -1.0 : (1.0 < v ? 1.0 : v);
    v = v == v ? v : 0.0;
    const double biased = v * finalamp + kRoundingBias;
    return static_cast<std::int16_t>(std::bit_cast<std::int64_t>(biased));
}

} // namespace

void masterSong(const float* left, const float* right, std::size_t frames, std::int16_t* out,
                float* gains) {
    Filters f;
    Limiter l;
    const long n = static_cast<long>(frames);
    constexpr long kLag = kInterpDelay + kLimiterLookahead - 1;
    for (long i = 0; i < n + kLag; ++i) {
        const double x[2] = {i < n ? static_cast<double>(left[i]) : 0.0,
                             i < n ? static_cast<double>(right[i]) : 0.0};
        double y[2];
        filterFrame(f, x, y);
        at(l.signal[0], i) = y[0], at(l.signal[1], i) = y[1];

        const long m = i - kInterpDelay; // the newest sample whose peak is known
        if (m < 0) continue;
        const double peakLeft = peakAfter(l, 0, m), peakRight = peakAfter(l, 1, m);
        const double peak = peakLeft < peakRight ? peakRight : peakLeft;
        const double need = peak > kMasterCeiling ? kMasterCeiling / peak : 1.0;
        const double rising = l.released + (1.0 - l.released) * kLimiterRelease;
        const double windowMin = l.needed.push(m, need);
        l.released = windowMin < rising ? windowMin : rising;
        if (m >= kLimiterLookahead) l.curveSum = l.curveSum - at(l.curve, m - kLimiterLookahead);
        at(l.curve, m) = l.released;
        l.curveSum = l.curveSum + l.released;

        const long j = m - (kLimiterLookahead - 1); // its gain is the mean of curve[j, m]
        if (j < 0 || j >= n) continue;
        const double gain = l.curveSum / kLimiterLookahead;
        out[2 * j] = toSample(at(l.signal[0], j) * gain);
        out[2 * j + 1] = toSample(at(l.signal[1], j) * gain);
        if (gains) gains[j] = static_cast<float>(gain);
    }
}

} // namespace synth
