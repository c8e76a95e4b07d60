// The synthesizer's entry: genMus renders the whole song into MusBuf once, at start-up: it
// builds the wave tables, renders both channels on a thread per core (fastsong.h) and returns
// when they are done. genMusReference renders the same bits the plain way, the left channel on
// a second thread and the right on the calling one, to check the fast render against; the
// small Windows build's genMus is genMusReference. Nothing allocates while rendering but the
// threads. MusBuf holds interleaved signed 16-bit frames at 44,100 Hz, left sample first.
#pragma once

#include "synth/channel.h"

#include <cstddef>
#include <cstdint>

namespace synth {

inline constexpr std::size_t kMusFrames = 6356992;
extern std::int16_t MusBuf[2 * kMusFrames];

void genMus();
void genMusReference();

// The song's three streams (songdata.h).
SongStreams songStreams();

// Renders channel `offset` of the song by the fast render, giving the reference's bits, and shows
// every instrument's rendered notes to `observer` (see channel.h) before converting; for
// auditioning. The wave tables must be built. Not in the small Windows build.
bool genChannelObserved(int offset, InstrumentObserver observer, void* context);

} // namespace synth
