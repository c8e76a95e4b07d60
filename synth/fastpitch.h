// The fast render of one pitch in one or both channels: the layers of both channels eight at a
// time in SIMD lanes (left layers first, then right), each channel's summed into each sample
// in layer order; then every length of the pitch shaped and decimated straight into its
// rendered notes, block by block, so no layer or envelope buffer of a whole note is needed.
// The two channels' envelopes share their levels, which do not depend on the draws. Gives
// exactly the reference's rendered notes. One PitchScratch per thread; no allocation.
#pragma once

#include "synth/envelope.h"
#include "synth/kernels.h"
#include "synth/workspace.h"

namespace synth {

inline constexpr std::size_t kBlockSamples = 2048; // internal samples per block, a multiple of 8
inline constexpr int kMaxChannels = 2;
inline constexpr int kMaxLayers = 127; // the most a record's signed byte gives
inline constexpr int kMaxLaneGroups = (kMaxChannels * kMaxLayers + kLanes - 1) / kLanes;
inline constexpr std::size_t kEnvelopeHistory = 24; // samples a decimation window reaches back
inline constexpr std::size_t kLanePiece = 256;      // samples oscillated before they are summed
inline constexpr int kLevelChains = 4;              // lengths whose levels run side by side

// One channel's rendered note of a length, between blocks.
struct NoteRun {
    float history[kEnvelopeHistory]; // the envelope's last samples before the block
    float* out;                      // the rendered note
};

// Where one length's envelope and decimation stand between blocks.
struct LengthRun {
    EnvelopePlan plan;
    int segment;             // the next segment to start
    std::size_t segmentLeft; // samples left in the current one
    double level, slope;
    NoteRun notes[kMaxChannels];
};

struct PitchScratch {
    LaneGroup groups[kMaxLaneGroups];
    alignas(64) float lanes[kLanes * kLanePiece];
    alignas(64) float layer[kMaxChannels][kBlockSamples];
    alignas(64) double level[kLevelChains][kBlockSamples];
    alignas(64) float envelope[kEnvelopeHistory + kBlockSamples + 96];
    LengthRun lengths[kMaxRenderedNotes];
};

// One pitch of one instrument in `channels` channels: the lengths of notes.pitches[pitch]
// become rendered notes at store[c] + slots[r] for channel c.
struct PitchJob {
    const Instrument* instrument;
    const NoteList* notes;
    int pitch;
    double step; // the pitch's phase step f
    int channels;
    std::uint32_t seed[kMaxChannels]; // each channel's random state before its first layer
    float* store[kMaxChannels];       // each channel's first rendered note of the instrument
    const std::uint32_t* slots;
};

void renderPitchJob(const PitchJob& job, const Kernels& kernels, PitchScratch& scratch);

// The work a pitch costs in one channel, in layer samples, for ordering jobs longest first.
double pitchCost(const Instrument& instrument, const NoteList& notes, int pitch);

} // namespace synth
