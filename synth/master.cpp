// The final conversion; see master.h. The limiter's gain for sample j is the mean of a gain
// curve over samples j to j + L - 1 (L the look-ahead), and each curve value is at most the
// smallest gain any sample of the L before it needs; so sample j's gain is at most what j
// needs, and it is reached gradually over L samples instead of in one step. The curve rises
// back towards 1 at the release rate.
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

struct Limiter {
    Taps taps = makeTaps();
    double signal[kRing] = {}; // the high-passed, scaled signal by sample index
    double curve[kRing] = {};  // the gain curve by sample index
    double curveSum = 0.0;     // of the last L curve values
    double released = 1.0;     // the curve's last value
    WindowMin needed;
    double xPrev = 0.0, yPrev = 0.0;
};

double& at(double (&ring)[kRing], long i) {
    return ring[static_cast<std::size_t>(i) & (kRing - 1)];
}

// The largest magnitude of the signal from sample m to just before m + 1.
double peakAfter(Limiter& l, long m) {
    double s[kTaps];
    for (int j = 0; j < kTaps; ++j)
        s[j] = m + j - 3 < 0 ? 0.0 : at(l.signal, m + j - 3);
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

void masterChannel(const float* mix, std::size_t frames, std::int16_t* out) {
    Limiter l;
    const long n = static_cast<long>(frames);
    constexpr long kLag = kInterpDelay + kLimiterLookahead - 1;
    for (long i = 0; i < n + kLag; ++i) {
        const double x = i < n ? static_cast<double>(mix[i]) : 0.0;
        const double y = (x - l.xPrev) + kDcPole * l.yPrev;
        l.xPrev = x, l.yPrev = y;
        at(l.signal, i) = y * kMasterGain;

        const long m = i - kInterpDelay; // the newest sample whose peak is known
        if (m < 0) continue;
        const double peak = peakAfter(l, m);
        const double need = peak > kMasterCeiling ? kMasterCeiling / peak : 1.0;
        const double rising = l.released + (1.0 - l.released) * kLimiterRelease;
        const double windowMin = l.needed.push(m, need);
        l.released = windowMin < rising ? windowMin : rising;
        if (m >= kLimiterLookahead) l.curveSum = l.curveSum - at(l.curve, m - kLimiterLookahead);
        at(l.curve, m) = l.released;
        l.curveSum = l.curveSum + l.released;

        const long j = m - (kLimiterLookahead - 1); // its gain is the mean of curve[j, m]
        if (j < 0 || j >= n) continue;
        out[2 * j] = toSample(at(l.signal, j) * (l.curveSum / kLimiterLookahead));
    }
}

} // namespace synth
