// The synthesizer's entry: genMus renders the whole song into MusBuf once, at start-up: it
// builds the wave tables, renders the left channel on a second thread and the right channel on
// the calling thread, and returns when both are done. Nothing allocates while rendering.
// MusBuf holds interleaved signed 16-bit frames at 44,100 Hz, left sample first.
#pragma once

#include "synth/channel.h"

#include <cstddef>
#include <cstdint>

namespace synth {

inline constexpr std::size_t kMusFrames = 6356992;
extern std::int16_t MusBuf[2 * kMusFrames];

void genMus();

// Renders channel `offset` (0 left, 2 right) of the song into MusBuf with its workspace
// vars[offset / 2]. The wave tables must be built.
void genChannel(int offset);

// The song's three streams (songdata.h).
SongStreams songStreams();

// Renders channel `offset` of the song as genChannel does, showing every instrument's rendered
// notes to `observer` (see channel.h); for auditioning. The wave tables must be built.
bool genChannelObserved(int offset, InstrumentObserver observer, void* context);

} // namespace synth
