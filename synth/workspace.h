// The channel workspace: all private state and buffers of one channel renderer. Two instances
// in `vars`, the left channel's first, made once by reserveMemory (synth.h); each is used by one
// thread only, all of it zero at start. Every routine of the render takes the workspace explicitly,
// so a test can drive one step alone and a faster renderer can be checked against this one bit for
// bit.
#pragma once

#include "synth/songformat.h"

#include <cstddef>
#include <cstdint>

namespace synth {

inline constexpr std::size_t kLayerSamples = 1638400;    // internal rate
inline constexpr std::size_t kEnvelopeSamples = 4194304; // internal rate
inline constexpr std::size_t kMixSamples = 8388608;      // output rate
inline constexpr std::size_t kStoreSamples = 1376256;    // output rate

// Values one layer computes at its start (mklayer); the oscillator evolves the first five
// while it runs, the envelope reads the last four.
struct LayerValues {
    double stepA, stepB, depth;
    double pitchMulA, pitchMulB;
    double pitchRateA, pitchRateB, depthRate;
    double driveMul, attackTime, decayTime, releaseTime;
};

// The three song streams a channel reads, and its positions in them.
struct SongStreams {
    const unsigned char* instdata;
    const unsigned char* notepos;
    const unsigned char* notesamp;
};

struct StreamPositions {
    std::size_t instdata, notepos, notesamp;
};

struct ChannelWorkspace {
    std::uint32_t randomState;
    int offset; // byte offset of this channel in a 4-byte stereo frame: 0 left, 2 right
    StreamPositions positions;
    Instrument instrument;
    NoteList notes;
    LayerValues values;
    std::uint32_t slots[kMaxRenderedNotes + 1]; // rendered note s is store[slots[s], slots[s+1])
    float mix[kMixSamples];
    float layer[kLayerSamples];
    float envelope[kEnvelopeSamples];
    float store[kStoreSamples];
};

extern ChannelWorkspace* vars; // [2]

} // namespace synth
