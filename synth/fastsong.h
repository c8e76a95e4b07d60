// The fast song render: every (instrument, pitch) is an independent job for a pool of threads,
// each rendering the pitch's notes of both channels into the channels' stores of all rendered
// notes; then the events are mixed range by range of the output into the channel workspaces'
// mix buffers, each range adding the instruments' events in the song's order, and the two are
// mastered together (master.h). Gives exactly the reference render's MusBuf, mixes and rendered
// notes.
// Its buffers (about 64 MB of store besides the workspaces' mixes) are made once by
// reserveFastMemory, part of reserveMemory (synth.h); rendering allocates nothing but the threads.
// A song whose notes exceed the store is rendered by the reference instead.
#pragma once

#include "synth/channel.h"
#include "synth/kernels.h"

namespace synth {

// Told the share of a render done so far (rising, 1 at the end) on the calling thread, each time
// it finishes a piece of the work; for a progress bar. A song left to the reference is not told.
using RenderProgress = void (*)(double share, void* context);

struct RenderOptions {
    int threads = 0;                  // 0: one per hardware thread
    const Kernels* kernels = nullptr; // nullptr: the best this machine runs
    RenderProgress progress = nullptr;
    void* progressContext = nullptr;
    // Hands each channel's store back to the system once it is mixed, and both mixes once they
    // are mastered (platform/memory.h): the render then holds far less memory at once, and the
    // next render touches fresh pages again. For a process that renders once.
    bool handBack = false;
};

// A channel set is a bit mask of these. Elsewhere a channel is its offset in a frame's bytes (0
// left, 2 right; the reference's term) or its index (0 left, 1 right) into per-channel arrays.
inline constexpr unsigned kLeftChannel = 1, kRightChannel = 2;

inline constexpr int kFastMaxInstruments = 64;
inline constexpr std::size_t kFastStoreSamples = kMixSamples; // rendered notes per channel

// Makes the fast render's stores, zero, the first time; false when they cannot be had.
bool reserveFastMemory();
std::size_t fastMemoryBytes();

// Renders the channels in `channelSet` of `song` into their workspaces' mixes (vars[c].mix), as
// the reference's renderChannel does for each, and when the set holds both masters frames
// [0, frames) of them into out (left sample first in each frame); a set of one channel leaves
// out alone (masterMixes converts once both mixes are there). The observer sees each channel's
// instruments in order, the left channel's first, before anything is mixed; if it returns false
// nothing is written and the result is false. The wave tables must be built.
bool renderSong(const SongStreams& song, unsigned channelSet, std::int16_t* out, std::size_t frames,
                const RenderOptions& options = {}, InstrumentObserver observer = nullptr,
                void* context = nullptr);

} // namespace synth
