// The synthesizer's entry: genMus renders the whole song into MusBuf once, at start-up: it
// builds the wave tables, renders both channels on a thread per core (fastsong.h) and returns
// when they are done. genMusReference renders the same bits the plain way, the left channel on
// a second thread and the right on the calling one, to check the fast render against; every
// build, the small Windows one too, starts with the fast render. The render's buffers (MusBuf, the
// channel workspaces, the fast render's stores: memoryBytes() in all) are made once by
// reserveMemory from whole pages (platform/memory.h), which every render needs first; nothing
// allocates while rendering but the threads. MusBuf holds
// interleaved signed 16-bit frames at 44,100 Hz, left sample first.
#pragma once

#include "synth/channel.h"

#include <cstddef>
#include <cstdint>

namespace synth {

inline constexpr std::size_t kMusFrames = 6356992;
inline constexpr std::size_t kMusBytes = 4 * kMusFrames;
extern std::int16_t* MusBuf; // [2 * kMusFrames]

// Makes every buffer of the render, all of it zero, the first time; false when the process cannot
// have memoryBytes() more (then nothing is made). On the heap, not in static storage, so that a
// process short of memory starts and can say so instead of failing before it runs.
bool reserveMemory();
std::size_t memoryBytes();

// The part of them both builds need: MusBuf and the workspaces (the fast build adds its stores).
bool reserveReferenceMemory();
std::size_t referenceMemoryBytes();

void genMus();
void genMusReference();

// The song's three streams (songdata.h).
SongStreams songStreams();

// Renders channel `offset` of the song by the fast render into its workspace's mix (vars), giving
// the reference's bits, and shows every instrument's rendered notes to `observer` (see channel.h)
// before mixing; for auditioning. MusBuf is left alone: masterMixes converts once both channels
// are mixed. The wave tables must be built.
bool genChannelObserved(int offset, InstrumentObserver observer, void* context);

} // namespace synth
