// The fast render of one pitch: its layers eight at a time in SIMD lanes, summed into each
// sample in layer order, then every length of the pitch shaped and decimated straight into its
// rendered note, block by block, so no layer or envelope buffer of the whole note is needed.
// Gives exactly the reference's rendered notes. One PitchScratch per thread; no allocation.
#pragma once

#include "synth/envelope.h"
#include "synth/kernels.h"
#include "synth/workspace.h"

namespace synth {

inline constexpr std::size_t kBlockSamples = 2048;  // internal samples per block, a multiple of 8
inline constexpr int kMaxLaneGroups = 16;           // 128 layers, more than a record can ask for
inline constexpr std::size_t kEnvelopeHistory = 24; // samples a decimation window reaches back
inline constexpr std::size_t kLanePiece = 256;      // samples oscillated before they are summed
inline constexpr int kLevelChains = 4;              // lengths whose levels run side by side

// Where one length's envelope and decimation stand between blocks.
struct LengthRun {
    EnvelopePlan plan;
    int segment;             // the next segment to start
    std::size_t segmentLeft; // samples left in the current one
    double level, slope;
    float history[kEnvelopeHistory]; // the envelope's last samples before the block
    float* out;                      // the rendered note
};

struct PitchScratch {
    LaneGroup groups[kMaxLaneGroups];
    alignas(64) float lanes[kLanes * kLanePiece];
    alignas(64) float layer[kBlockSamples];
    alignas(64) double level[kLevelChains][kBlockSamples];
    alignas(64) float envelope[kEnvelopeHistory + kBlockSamples + 96];
    LengthRun lengths[kMaxRenderedNotes];
};

// One pitch of one instrument in one channel: the lengths of notes.pitches[pitch] become
// rendered notes at store + slots[r].
struct PitchJob {
    const Instrument* instrument;
    const NoteList* notes;
    int pitch;
    double step;        // the pitch's phase step f
    std::uint32_t seed; // the random state before its first layer
    float* store;       // the instrument's first rendered note
    const std::uint32_t* slots;
};

void renderPitch(const PitchJob& job, const Kernels& kernels, PitchScratch& scratch);

// The work a pitch costs, in layer samples, for ordering jobs longest first.
double pitchCost(const Instrument& instrument, const NoteList& notes, int pitch);

} // namespace synth
