// The fast render of one pitch; see fastpitch.h. The layer sum of a block is complete before
// any length reads it, and each length's level runs on from block to block exactly as the
// reference's segments do, so only the grouping of the work differs from the reference.
#include "synth/fastpitch.h"

#include "synth/oscillator.h"
#include "synth/wforms.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace synth {
namespace {

int tableNumber(std::int32_t start) {
    const bool whole = start >= 0 && start % static_cast<std::int32_t>(kTableEntries) == 0 &&
                       start / static_cast<std::int32_t>(kTableEntries) < kWaveTables;
    return whole ? start / static_cast<std::int32_t>(kTableEntries) : -1;
}

int layerCount(const Instrument& instrument) {
    return std::clamp(instrument.layers, 0, kMaxLayers);
}

// Seeds one layer's lane; unused lanes keep zero steps and depth.
void seedLane(LaneGroup& group, int lane, const LayerValues& v) {
    group.a[lane] = 0.0;
    group.b[lane] = 0.0;
    group.depth[lane] = v.depth;
    group.pitchMulA[lane] = v.pitchMulA;
    group.pitchMulB[lane] = v.pitchMulB;
    group.stepA[lane] = v.stepA;
    group.stepB[lane] = v.stepB;
}

// Draws every layer's start values in layer order, channel after channel; returns the powers,
// which are all the envelope and the shared oscillator values need.
LayerValues seedLayers(const PitchJob& job, PitchScratch& scratch, int layers) {
    const int lanes = job.channels * layers;
    std::memset(scratch.groups, 0, sizeof(LaneGroup) * static_cast<std::size_t>((lanes + 7) / 8));
    const LayerValues powers = layerPowers(*job.instrument);
    for (int c = 0; c < job.channels; ++c) {
        std::uint32_t state = job.seed[c];
        for (int l = 0; l < layers; ++l) {
            const int lane = c * layers + l;
            seedLane(scratch.groups[lane / kLanes], lane % kLanes,
                     startLayer(*job.instrument, job.step, state, powers));
        }
    }
    return powers;
}

// Starts the run's next segment once the current one is used up; a segment of no samples
// sets the level to its target at once.
void startSegment(LengthRun& run) {
    while (run.segmentLeft == 0 && run.segment < run.plan.count) {
        const Segment& s = run.plan.segments[run.segment++];
        if (s.samples == 0) {
            run.level = s.target;
        } else {
            run.slope = segmentSlope(run.level, s.target, s.samples);
            run.segmentLeft = s.samples;
        }
    }
}

bool levelStaysPut(const LengthRun& run) {
    const double next = run.level + run.slope;
    return std::memcmp(&next, &run.level, sizeof next) == 0;
}

void fillLevels(double* out, std::size_t n, double level) {
    using V2d = double __attribute__((vector_size(16)));
    const V2d pair = {level, level};
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2)
        std::memcpy(out + i, &pair, sizeof pair);
    if (i < n) out[i] = level;
}

// C levels, each its own chain of additions, side by side so their latencies overlap.
template <int C> void runChains(double* const out[], LengthRun* const runs[], std::size_t m) {
    double level[C], slope[C];
    for (int r = 0; r < C; ++r) {
        level[r] = runs[r]->level;
        slope[r] = runs[r]->slope;
    }
    for (std::size_t i = 0; i < m; ++i) {
#pragma GCC unroll 4
        for (int r = 0; r < C; ++r) {
            out[r][i] = level[r];
            level[r] = level[r] + slope[r];
        }
    }
    for (int r = 0; r < C; ++r)
        runs[r]->level = level[r];
}

// The levels of up to kLevelChains lengths over one block, into scratch.level[r]. Each step
// runs until some length's segment or span ends; a level its slope leaves unchanged is filled
// in, the others run as chains side by side.
void runLevels(LengthRun* const runs[], int count, const std::size_t n[], PitchScratch& scratch) {
    std::size_t k = 0;
    for (;;) {
        std::size_t m = kBlockSamples;
        bool anyLeft = false;
        for (int r = 0; r < count; ++r) {
            if (k >= n[r]) continue;
            startSegment(*runs[r]);
            m = std::min({m, runs[r]->segmentLeft, n[r] - k});
            anyLeft = true;
        }
        if (!anyLeft) return;
        LengthRun* moving[kLevelChains];
        double* out[kLevelChains];
        int chains = 0;
        for (int r = 0; r < count; ++r) {
            if (k >= n[r]) continue;
            runs[r]->segmentLeft -= m;
            if (levelStaysPut(*runs[r])) {
                fillLevels(scratch.level[r] + k, m, runs[r]->level);
            } else {
                moving[chains] = runs[r];
                out[chains++] = scratch.level[r] + k;
            }
        }
        using Chains = void (*)(double* const[], LengthRun* const[], std::size_t);
        constexpr Chains kChains[] = {nullptr, runChains<1>, runChains<2>, runChains<3>,
                                      runChains<4>};
        static_assert(std::size(kChains) == kLevelChains + 1);
        if (chains > 0) kChains[chains](out, moving, m);
        k += m;
    }
}

struct PitchShared {
    OscillatorShared oscillator;
    double amplitude, drive, volume;
    std::size_t layerSpan;
    int layers, channels;
};

// Group after group, so each sample gets each channel's layers in order; in pieces that stay in
// the first-level cache between the oscillator and the sums. A group may hold the end of the
// left channel's layers and the start of the right's.
void sumLayers(const PitchShared& p, const Kernels& kernels, PitchScratch& scratch, std::size_t n) {
    const int lanes = p.channels * p.layers;
    for (int g = 0; g * kLanes < lanes; ++g) {
        for (std::size_t k = 0; k < n; k += kLanePiece) {
            const std::size_t m = std::min(kLanePiece, n - k);
            kernels.oscillate(scratch.groups[g], p.oscillator, m, scratch.lanes);
            for (int c = 0; c < p.channels; ++c) {
                const int first = std::max(g * kLanes, c * p.layers);
                const int end = std::min((g + 1) * kLanes, (c + 1) * p.layers);
                if (first < end)
                    kernels.addLanes(scratch.lanes, first - g * kLanes, end - first, m,
                                     scratch.layer[c] + k);
            }
        }
    }
}

// Shapes and decimates samples [start, start + n) of one channel's note of a length.
void shapeBlock(const PitchShared& p, const Kernels& kernels, PitchScratch& scratch,
                const float* layer, NoteRun& note, const double* level, std::size_t start,
                std::size_t n) {
    float* e = scratch.envelope + kEnvelopeHistory;
    std::memcpy(scratch.envelope, note.history, sizeof note.history);
    kernels.shape(layer, level, n, p.amplitude, p.drive, e);
    kernels.decimate(e, (n + 3) / 4, p.volume, note.out + start / 4);
    if (n >= kEnvelopeHistory)
        std::memcpy(note.history, e + n - kEnvelopeHistory, sizeof note.history);
}

// Every length still sounding at `start`, kLevelChains at a time.
void shapeLengths(const PitchShared& p, const Kernels& kernels, PitchScratch& scratch, int lengths,
                  std::size_t start, std::size_t n) {
    LengthRun* runs[kLevelChains];
    std::size_t counts[kLevelChains];
    int count = 0;
    const auto flush = [&] {
        runLevels(runs, count, counts, scratch);
        for (int r = 0; r < count; ++r)
            for (int c = 0; c < p.channels; ++c)
                shapeBlock(p, kernels, scratch, scratch.layer[c], runs[r]->notes[c],
                           scratch.level[r], start, counts[r]);
        count = 0;
    };
    for (int r = 0; r < lengths; ++r) {
        LengthRun& run = scratch.lengths[r];
        if (start >= run.plan.span) continue;
        runs[count] = &run;
        counts[count++] = std::min(n, run.plan.span - start);
        if (count == kLevelChains) flush();
    }
    if (count > 0) flush();
}

} // namespace

void renderPitchJob(const PitchJob& job, const Kernels& kernels, PitchScratch& scratch) {
    const Instrument& ins = *job.instrument;
    const Pitch& pitch = job.notes->pitches[job.pitch];
    const int layers = layerCount(ins);
    const LayerValues v = seedLayers(job, scratch, layers);
    const PitchShared p{{wforms + ins.waveA, wforms + ins.waveB, tableNumber(ins.waveA),
                         tableNumber(ins.waveB), v.pitchRateA, v.pitchRateB, v.depthRate},
                        1.0 / ins.layers,
                        v.driveMul,
                        ins.volume,
                        layerSpan(job.notes->lengthTicks[pitch.firstNote]),
                        layers,
                        job.channels};
    std::size_t total = 0;
    for (int r = 0; r < pitch.noteCount; ++r) {
        const int note = pitch.firstNote + r;
        LengthRun& run = scratch.lengths[r];
        run = LengthRun{
            envelopePlan(v, ins.sustain, job.notes->lengthTicks[note]), 0, 0, 0.0, 0.0, {}};
        for (int c = 0; c < job.channels; ++c)
            run.notes[c].out = job.store[c] + job.slots[note];
        total = std::max(total, run.plan.span);
    }
    for (std::size_t start = 0; start < total; start += kBlockSamples) {
        const std::size_t n = std::min(kBlockSamples, total - start);
        // Past the layers' span the layer buffer holds zeros.
        for (int c = 0; c < job.channels; ++c)
            std::fill_n(scratch.layer[c], n, 0.0f);
        if (start < p.layerSpan) sumLayers(p, kernels, scratch, std::min(n, p.layerSpan - start));
        shapeLengths(p, kernels, scratch, pitch.noteCount, start, n);
    }
}

double pitchCost(const Instrument& instrument, const NoteList& notes, int pitch) {
    const Pitch& p = notes.pitches[pitch];
    double cost = static_cast<double>(std::max(instrument.layers, 1)) *
                  static_cast<double>(layerSpan(notes.lengthTicks[p.firstNote]));
    // Shaping and decimating a sample costs about as much as two layer samples.
    for (int r = p.firstNote; r < p.firstNote + p.noteCount; ++r)
        cost += 2.0 * static_cast<double>(envelopeSpan(instrument, notes.lengthTicks[r]));
    return cost;
}

} // namespace synth
