// The channel renderer: walks the song streams for one stereo channel, renders every (pitch,
// length) pair of each instrument once into the workspace's rendered-note store, mixes them at
// the instrument's events, and converts the mix into its 16-bit half of every output frame.
// Uses only the given workspace, the wave tables and the streams; allocates nothing.
#pragma once

#include "synth/workspace.h"

namespace synth {

inline constexpr std::uint32_t kChannelSeedStep = 6021; // random seed added per offset byte

// What an observer sees after an instrument's notes are rendered, before they are mixed:
// rendered note s is store[slots[s]] to store[slots[s + 1]] (exclusive), s < count.
struct RenderedNotes {
    int offset;
    int instrument;
    int count;
    const float* store;
    const std::uint32_t* slots;
};

// Called on the rendering thread; returning false stops the channel before anything more is
// rendered or converted.
using InstrumentObserver = bool (*)(const RenderedNotes& notes, void* context);

// Renders the song `song` as channel `offset` (0 left, 2 right) with workspace ws, writing
// out[2i + offset / 2] for every frame i < frames. Returns false when the observer stopped it.
bool renderChannel(ChannelWorkspace& ws, int offset, const SongStreams& song, std::int16_t* out,
                   std::size_t frames, InstrumentObserver observer = nullptr,
                   void* context = nullptr);

// The next pitch's step: f gains one semitone at a time, stepByte + 1 of them, each product
// kept in double precision.
double raisePitch(double f, int stepByte);

// Renders one instrument's notes into ws.store and ws.slots from ws.instrument and ws.notes.
void renderInstrumentNotes(ChannelWorkspace& ws);

// Adds the current instrument's events into ws.mix, advancing the notepos/notesamp positions.
void mixEvents(ChannelWorkspace& ws, const SongStreams& song);

// A mix value clipped to [-1, 1], times 32,767, rounded to the nearest integer, ties to even.
std::int16_t finalSample(float mixValue);

} // namespace synth
