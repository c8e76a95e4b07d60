// Shaping one length of a pitch: a five-segment amplitude envelope (attack, decay, sustain,
// release, tail) with a soft saturator over the layer buffer at the internal rate, written to the
// envelope buffer, then decimated by four to 44,100 Hz through `resamp` and scaled by the
// instrument's volume. The level is a double carried from segment to segment.
#pragma once

#include "synth/workspace.h"

#include <cmath>

namespace synth {

inline constexpr double finalamp = 32767.0; // also the segment time unit, in internal samples
inline constexpr int kResampTaps = 24;
inline constexpr signed char resamp[kResampTaps] = {-1, -2, -4,  -4,  -2,  3,   14, 30,
                                                    51, 98, 116, 126, 126, 116, 98, 51,
                                                    30, 14, 3,   -2,  -4,  -4,  -2, -1};

// Samples of a segment of time T: round(T * 32,767), ties to even.
std::size_t segmentSamples(double time);

// y = x * sqrt(k / ((k - 1) x^2 + 1)): odd; k = 1 passes x; for k > 1 gain sqrt(k) near 0 and
// |y| below sqrt(k / (k - 1)). Written once for a double and for a register of doubles (the
// kernels), each with its own square root.
template <class T, class Sqrt> T saturate(T x, double k, Sqrt sqrt) {
    return x * sqrt(k / ((k - 1.0) * (x * x) + 1.0));
}

inline double saturate(double x, double k) {
    return saturate(x, k, [](double v) { return std::sqrt(v); });
}

// The saturator's input: a layer sample at the amplitude 1 / layers and the envelope's level.
template <class T> T envelopeInput(T layer, double amplitude, T level) {
    return layer * amplitude * level;
}

// One run of envelope segments over one length, from index 0 and level 0.
struct EnvelopeRun {
    const float* layer;
    float* envelope;
    double driveMul;
    double amplitude; // 1 / layers
    std::size_t index;
    double level;
};

// One segment of n samples from run.index towards target; advances run.index by n. The level
// moves by (target - level) / n after each sample, so it ends at target only up to rounding and
// the next segment starts from where it ended. A zero-sample segment jumps to the target.
void adsr(EnvelopeRun& run, double target, std::size_t n);

// One segment of a length's envelope: `samples` steps towards `target`; 0 jumps straight to it.
struct Segment {
    double target;
    std::size_t samples;
};

// The per-sample change of the level over a segment of n > 0 samples, shared by every render.
inline double segmentSlope(double level, double target, std::size_t n) {
    return (target - level) / static_cast<double>(n);
}

// The segments of one length in order (attack, decay, the sustain when the length outlasts
// them, release, tail) and the span N they cover.
struct EnvelopePlan {
    Segment segments[5];
    int count;
    std::size_t span;
};

EnvelopePlan envelopePlan(const LayerValues& values, double sustain, int lengthTicks);

// Envelope span N of a length: max(L ticks, attack + decay) + release + 32,767 tail samples.
std::size_t envelopeSpan(const Instrument& instrument, int lengthTicks);

// Samples of the rendered note of that length: ceil(N / 4).
std::size_t decimatedLength(const Instrument& instrument, int lengthTicks);

// Writes the envelope of one length (ticks) into ws.envelope from ws.layer and ws.values;
// returns its span N.
std::size_t shapeLength(ChannelWorkspace& ws, int lengthTicks);

// out[j] = volume * sum over t of resamp[t] * envelope[4j - 23 + t] for j < ceil(span / 4),
// with envelope samples before 0 taken as 0; returns the number of samples written.
std::size_t decimate(const float* envelope, std::size_t span, double volume, float* out);

} // namespace synth
