// The layer oscillator. Phases are doubles that are never reduced; a table index is the phase
// rounded to the nearest integer (ties to even) and taken modulo 65,536 in two's complement, so
// a phase running backwards wraps to the top of the table. Evaluation order is the contract:
// the file is built without floating-point contraction.
#include "synth/oscillator.h"

#include "synth/crmath.h"
#include "synth/random.h"
#include "synth/wforms.h"

#include <cmath>

namespace synth {
namespace {

std::size_t tableIndex(double phase) {
    return static_cast<std::uint16_t>(std::lrint(phase));
}

} // namespace

LayerValues layerPowers(const Instrument& ins) {
    LayerValues v{};
    v.pitchMulA = crExp2(ins.pitchA);
    v.pitchMulB = crExp2(ins.pitchB);
    v.pitchRateA = crExp2(ins.pitchDecayA);
    v.pitchRateB = crExp2(ins.pitchDecayB);
    v.depthRate = crExp2(ins.depthDecay);
    v.driveMul = crExp2(ins.drive);
    v.attackTime = crExp2(ins.attack);
    v.decayTime = crExp2(ins.decay);
    v.releaseTime = crExp2(ins.release);
    return v;
}

LayerValues startLayer(const Instrument& ins, double f, std::uint32_t& state, LayerValues powers) {
    const double d1 = draw(state);
    const double d2 = draw(state);
    const double d3 = draw(state);
    powers.stepA = f + d1 * (static_cast<double>(ins.detuneA) * ins.detuneA);
    powers.stepB = f + d2 * (static_cast<double>(ins.detuneB) * ins.detuneB);
    powers.depth = d3 * ins.depthRand + ins.depthBase;
    return powers;
}

void mklayer(ChannelWorkspace& ws, double f, int firstLengthTicks) {
    ws.values = startLayer(ws.instrument, f, ws.randomState, layerPowers(ws.instrument));
    LayerValues& v = ws.values;
    const float* carrier = wforms + ws.instrument.waveA;
    const float* modulator = wforms + ws.instrument.waveB;
    const std::size_t n = layerSpan(firstLengthTicks);
    double a = 0.0, b = 0.0;
    double pitchMulA = v.pitchMulA, pitchMulB = v.pitchMulB, depth = v.depth;
    for (std::size_t i = 0; i < n; ++i) {
        const float w = modulator[tableIndex(b)];
        const float s = carrier[tableIndex(carrierPhase(a, w, depth))];
        a = advancePhase(a, v.stepA, pitchMulA);
        b = advancePhase(b, v.stepB, pitchMulB);
        pitchMulA = glidePitchMul(pitchMulA, v.pitchRateA);
        pitchMulB = glidePitchMul(pitchMulB, v.pitchRateB);
        depth = decayDepth(depth, v.depthRate);
        ws.layer[i] = ws.layer[i] + s;
    }
    v.pitchMulA = pitchMulA;
    v.pitchMulB = pitchMulB;
    v.depth = depth;
}

} // namespace synth
