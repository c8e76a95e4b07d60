// Envelope segments, saturation and decimation; see envelope.h. Intermediates are doubles and
// each sample is rounded to single precision once, where it is stored; the file is built
// without floating-point contraction.
#include "synth/envelope.h"

#include "synth/oscillator.h"

#include <cmath>

namespace synth {
namespace {

constexpr std::size_t kTailSamples = 32767; // a tail of time 1

std::size_t lengthSamples(int lengthTicks) {
    return static_cast<std::size_t>(lengthTicks) * kTickInternalSamples;
}

} // namespace

std::size_t segmentSamples(double time) {
    return static_cast<std::size_t>(std::lrint(time * finalamp));
}

void adsr(EnvelopeRun& run, double target, std::size_t n) {
    if (n == 0) {
        run.level = target;
        return;
    }
    const double slope = segmentSlope(run.level, target, n);
    const std::size_t end = run.index + n;
    for (std::size_t i = run.index; i < end; ++i) {
        const double x = envelopeInput<double>(run.layer[i], run.amplitude, run.level);
        run.envelope[i] = static_cast<float>(saturate(x, run.driveMul));
        run.level = run.level + slope;
    }
    run.index = end;
}

std::size_t envelopeSpan(const Instrument& instrument, int lengthTicks) {
    return envelopePlan(layerPowers(instrument), instrument.sustain, lengthTicks).span;
}

std::size_t decimatedLength(const Instrument& instrument, int lengthTicks) {
    return (envelopeSpan(instrument, lengthTicks) + 3) / 4;
}

EnvelopePlan envelopePlan(const LayerValues& values, double sustain, int lengthTicks) {
    const std::size_t attack = segmentSamples(values.attackTime);
    const std::size_t decay = segmentSamples(values.decayTime);
    EnvelopePlan plan{{{1.0, attack}, {sustain, decay}}, 2, attack + decay};
    // The sustain ends the note exactly L ticks after its start; a longer attack and decay are
    // never cut short.
    if (lengthSamples(lengthTicks) > plan.span) {
        plan.segments[plan.count++] = {sustain, lengthSamples(lengthTicks) - plan.span};
        plan.span = lengthSamples(lengthTicks);
    }
    const std::size_t release = segmentSamples(values.releaseTime);
    plan.segments[plan.count++] = {0.0, release};
    plan.segments[plan.count++] = {0.0, kTailSamples};
    plan.span += release + kTailSamples;
    return plan;
}

std::size_t shapeLength(ChannelWorkspace& ws, int lengthTicks) {
    const LayerValues& v = ws.values;
    const EnvelopePlan plan = envelopePlan(v, ws.instrument.sustain, lengthTicks);
    EnvelopeRun run{ws.layer, ws.envelope, v.driveMul, 1.0 / ws.instrument.layers, 0, 0.0};
    for (int k = 0; k < plan.count; ++k)
        adsr(run, plan.segments[k].target, plan.segments[k].samples);
    return run.index;
}

std::size_t decimate(const float* envelope, std::size_t span, double volume, float* out) {
    const std::size_t count = (span + 3) / 4;
    for (std::size_t j = 0; j < count; ++j) {
        // The newest sample of the window is envelope[4j]; samples before 0 count as 0.
        double sum = 0.0;
        for (int t = kResampTaps - 1; t >= 0; --t) {
            const std::ptrdiff_t m = static_cast<std::ptrdiff_t>(4 * j) - (kResampTaps - 1) + t;
            if (m < 0) break;
            sum = sum + resamp[t] * static_cast<double>(envelope[m]);
        }
        out[j] = static_cast<float>(sum * volume);
    }
    return count;
}

} // namespace synth
