// See audio_measures.h. The loudness follows the broadcast meters' recipe: a high shelf and a
// high-pass (the K curve) designed for 44.1 kHz, mean square over 400 ms blocks overlapping by
// three quarters, an absolute gate at -70 LUFS and a relative gate 10 LU under the blocks that
// pass it. The loudness range takes 3 s windows every 100 ms through the same curve.
#include "bench/audio_measures.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace bench {
namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The K curve's two stages at kRate: a +4 dB shelf above about 1.7 kHz, then a high-pass at
// about 38 Hz.
std::vector<double> kWeighted(const std::vector<float>& x, long from, long to) {
    // The bilinear transform's prewarp, K = tan(pi f / kRate), puts each analog corner at the same
    // digital frequency. It holds only at kRate; another rate would move both corners.
    const double shelfK = std::tan(M_PI * 1681.974450955533 / kRate);
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0),
                 vb = std::pow(vh, 0.4996667741545416);
    const double q = 0.7071752369554196, a0 = 1.0 + shelfK / q + shelfK * shelfK;
    // The shelf's gains (vh above, vb at the edge) enter the numerator. Every coefficient is
    // divided by a0, so Biquad's implicit a0 is 1.
    Biquad shelf{(vh + vb * shelfK / q + shelfK * shelfK) / a0, 2.0 * (shelfK * shelfK - vh) / a0,
                 (vh - vb * shelfK / q + shelfK * shelfK) / a0, 2.0 * (shelfK * shelfK - 1.0) / a0,
                 (1.0 - shelfK / q + shelfK * shelfK) / a0};
    const double hpK = std::tan(M_PI * 38.13547087602444 / kRate);
    const double hq = 0.5003270373238773, h0 = 1.0 + hpK / hq + hpK * hpK;
    Biquad highPass{1.0, -2.0, 1.0, 2.0 * (hpK * hpK - 1.0) / h0,
                    (1.0 - hpK / hq + hpK * hpK) / h0};
    // Both filters start from rest at `from`: the samples before it are not heard, and the
    // output's index 0 belongs to x[from].
    std::vector<double> y(static_cast<std::size_t>(to - from));
    for (long i = from; i < to; ++i)
        y[i - from] = highPass.run(shelf.run(x[i]));
    return y;
}

// The argument is the sum of both channels' mean squares. Zero gives -inf through log10(0).
double lufs(double meanSquare) {
    return -0.691 + 10.0 * std::log10(meanSquare);
}

// An in-place iterative radix-2 transform, forward and unscaled. The size must be a power of two,
// which spectrum ensures. The first loop counts j in bit-reversed order; swapping only when i < j
// moves each pair once. For n = 8: i = 1 pairs with j = 4, and i = 3 with j = 6.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // In each stage, blocks of len are combined from two halves. wk steps through powers of the
    // len-th root of unity, and the butterfly writes u + v and u - v.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * M_PI / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v, a[i + k + len / 2] = u - v;
            }
        }
    }
}

} // namespace

double integratedLoudness(const std::vector<float>& left, const std::vector<float>& right,
                          long from, long to) {
    const std::vector<double> l = kWeighted(left, from, to), r = kWeighted(right, from, to);
    // At 44,100 Hz a block is 17,640 samples and the hop is 4,410 (100 ms).
    const long block = static_cast<long>(0.4 * kRate), hop = block / 4;
    std::vector<double> blocks;
    // Only whole blocks count. A stretch under 400 ms yields no block and returns -inf.
    for (long start = 0; start + block <= to - from; start += hop) {
        double sum = 0.0;
        for (long i = start; i < start + block; ++i)
            sum += l[i] * l[i] + r[i] * r[i];
        blocks.push_back(sum / static_cast<double>(block));
    }
    // The average is taken over energies, not decibels. z > 0 keeps log10 away from zero, and the
    // result is 0 when nothing passes.
    const auto gatedMean = [&](double gate) {
        double sum = 0.0;
        long count = 0;
        for (double z : blocks)
            if (z > 0 && lufs(z) > gate) sum += z, ++count;
        return count ? sum / static_cast<double>(count) : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0) return -INFINITY;
    // For example, if the blocks above -70 average -20 LUFS, only blocks louder than -30 LUFS are
    // averaged. At least the loudest block always passes, since it is no quieter than the mean.
    return lufs(gatedMean(lufs(absolute) - 10.0));
}

double loudnessRange(const std::vector<float>& left, const std::vector<float>& right, long from,
                     long to) {
    const std::vector<double> l = kWeighted(left, from, to), r = kWeighted(right, from, to);
    // A 132,300-sample window moved 4,410 samples at a time.
    const long window = static_cast<long>(3 * kRate), hop = static_cast<long>(kRate / 10);
    // Running sums of the squares, so each window is a difference.
    std::vector<double> sum(l.size() + 1, 0.0);
    // With prefix sums, each window's energy costs one subtraction, however long the window.
    for (std::size_t i = 0; i < l.size(); ++i)
        sum[i + 1] = sum[i] + l[i] * l[i] + r[i] * r[i];
    std::vector<double> shortTerm;
    for (long start = 0; start + window <= to - from; start += hop) {
        const double z = (sum[start + window] - sum[start]) / static_cast<double>(window);
        if (z > 0 && lufs(z) > -70.0) shortTerm.push_back(z);
    }
    if (shortTerm.empty()) return 0.0;
    double mean = 0.0;
    for (double z : shortTerm)
        mean += z;
    const double gate = lufs(mean / static_cast<double>(shortTerm.size())) - 20.0;
    std::vector<double> kept;
    for (double z : shortTerm)
        if (lufs(z) > gate) kept.push_back(lufs(z));
    std::sort(kept.begin(), kept.end());
    const auto percentile = [&](double p) {
        // A nearest-rank pick. With 21 values, 0.95 gives index 19 and 0.10 gives index 2.
        return kept[static_cast<std::size_t>(std::lrint(p * static_cast<double>(kept.size() - 1)))];
    };
    return percentile(0.95) - percentile(0.10);
}

double truePeak(const std::vector<float>& x, long from, long to) {
    // Phase p estimates the signal at i + p/4 from 48 neighbours, with a sinc tapered by a
    // Blackman window of half-width kHalf.
    constexpr int kHalf = 24, kOver = 4;
    double h[kOver][2 * kHalf];
    for (int p = 0; p < kOver; ++p)
        for (int j = 0; j < 2 * kHalf; ++j) {
            // This is the distance from tap j's sample, i + j - kHalf + 1, to the point i + p/4.
            const double d = (j - kHalf + 1) - static_cast<double>(p) / kOver;
            const double sinc = d == 0 ? 1.0 : std::sin(M_PI * d) / (M_PI * d);
            h[p][j] = sinc * (0.42 + 0.5 * std::cos(M_PI * d / kHalf) +
                              0.08 * std::cos(2 * M_PI * d / kHalf));
        }
    const long n = static_cast<long>(x.size());
    double top = 0.0;
    for (long i = from; i < to; ++i) {
        // The sample itself stands in for phase 0, so the loop below starts at phase 1.
        top = std::max(top, std::fabs(double{x[i]}));
        for (int p = 1; p < kOver; ++p) {
            double v = 0.0;
            for (int j = 0; j < 2 * kHalf; ++j) {
                const long k = i + j - kHalf + 1;
                // Taps past either end of x count as zero. Samples outside [from, to) that exist
                // are still read.
                if (k >= 0 && k < n) v += x[k] * h[p][j];
            }
            top = std::max(top, std::fabs(v));
        }
    }
    return top;
}

namespace {

// x[from, to) under a Hann window, transformed, zero-padded to a power of two.
std::vector<std::complex<double>> spectrum(const std::vector<float>& x, long from, long to) {
    // The smallest power of two not below the length: 2,048 stays 2,048, and 3,000 becomes 4,096.
    std::size_t size = 1;
    while (size < static_cast<std::size_t>(to - from))
        size <<= 1;
    std::vector<std::complex<double>> a(size);
    for (long i = from; i < to; ++i) {
        // The Hann window spans the stretch's own length; the padding after it stays zero.
        const double w =
            0.5 - 0.5 * std::cos(2 * M_PI * (i - from) / static_cast<double>(to - from));
        a[i - from] = x[i] * w;
    }
    fft(a);
    return a;
}

} // namespace

std::vector<double> magnitudes(const std::vector<float>& x, long from, long to) {
    const std::vector<std::complex<double>> a = spectrum(x, from, to);
    // Only the bins below half the rate are kept. Bin k lies at k * kRate / size Hz.
    std::vector<double> m(a.size() / 2);
    for (std::size_t k = 0; k < m.size(); ++k)
        m[k] = std::abs(a[k]);
    return m;
}

double bandEnergy(const std::vector<float>& x, long from, long to, double lowHz, double highHz) {
    const std::vector<std::complex<double>> a = spectrum(x, from, to);
    // For example, a size of 2,048 gives about 21.5 Hz per bin.
    const double binHz = kRate / static_cast<double>(a.size());
    double energy = 0.0;
    // The bins taken lie in [lowHz, highHz) and below half the rate.
    for (auto bin = static_cast<std::size_t>(std::ceil(lowHz / binHz));
         bin * binHz < highHz && bin < a.size() / 2; ++bin)
        energy += std::norm(a[bin]);
    return energy;
}

std::array<double, 12> pitchClassEnergy(const std::vector<float>& x, long from, long to,
                                        double lowHz, double highHz) {
    const std::vector<std::complex<double>> a = spectrum(x, from, to);
    std::array<double, 12> energy{};
    const double binHz = kRate / static_cast<double>(a.size());
    // MIDI numbering, with 69 as A at 440 Hz. Since note 60 is C, note % 12 puts C at index 0.
    for (int note = 0; note < 128; ++note) {
        const double hz = 440.0 * std::pow(2.0, (note - 69) / 12.0);
        if (hz < lowHz || hz > highHz) continue;
        // The band runs half a semitone either side. Its lower edge is taken with ceil and its
        // upper one is excluded, so a bin on a shared edge counts once.
        const double lo = hz * std::pow(2.0, -0.5 / 12.0), hi = hz * std::pow(2.0, 0.5 / 12.0);
        for (auto bin = static_cast<std::size_t>(std::ceil(lo / binHz)); bin * binHz < hi; ++bin)
            energy[note % 12] += std::norm(a[bin]);
    }
    return energy;
}

} // namespace bench
