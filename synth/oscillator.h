// One unison layer of a pitch: the two-operator phase-modulation oscillator at the internal rate
// (176,400 Hz), reading the wave tables and adding into the workspace's layer buffer from
// sample 0. A layer spans the pitch's first length plus kLayerTailSamples for release and tail.
#pragma once

#include "synth/workspace.h"

namespace synth {

inline constexpr std::size_t kLayerTailSamples = 196608;

// The pitch step of note number -1 (note 69 is 440 Hz), and a semitone; single-precision values.
inline constexpr float basefreq = 2.8669869899749756f;
inline constexpr float halfnote = 1.0594631433486938f;

// One sample's steps of a layer's recurrence, for one layer (a double) or a register of layers,
// so the reference and the kernels step alike: each phase advances by its step times its pitch
// factor, the pitch factors glide towards 1 and the depth decays. Rounding through 1 + depth
// makes a fully decayed depth exactly zero.
template <class T> T advancePhase(T phase, T step, T pitchMul) {
    return phase + step * pitchMul;
}

template <class T> T glidePitchMul(T pitchMul, double rate) {
    return (pitchMul - 1.0) * rate + 1.0;
}

template <class T> T decayDepth(T depth, double rate) {
    return ((depth + 1.0) - 1.0) * rate;
}

// The carrier's phase: the modulator's table value w, scaled by the depth, added to the phase.
template <class T, class W> T carrierPhase(T a, W w, T depth) {
    return a + w * depth;
}

// How many internal samples a layer of a pitch whose first length is firstLengthTicks covers.
inline std::size_t layerSpan(int firstLengthTicks) {
    return static_cast<std::size_t>(firstLengthTicks) * kTickInternalSamples + kLayerTailSamples;
}

// The nine powers of two of the instrument's fields (pitchMulA to releaseTime, each correctly
// rounded; the other values zero): the same at the start of every layer of the instrument.
LayerValues layerPowers(const Instrument& ins);

// A layer's start values: `powers` with the steps and depth of three draws from `state`
// (advancing it).
LayerValues startLayer(const Instrument& ins, double f, std::uint32_t& state, LayerValues powers);

// Sets up ws.values from three draws of ws.randomState and the instrument, then adds the layer
// (phase step f in table entries per sample) into ws.layer.
void mklayer(ChannelWorkspace& ws, double f, int firstLengthTicks);

} // namespace synth
