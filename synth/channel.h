// The channel renderer: walks the song streams for one stereo channel, renders every (pitch,
// length) pair of each instrument once into the workspace's rendered-note store, mixes them at
// the instrument's events into the workspace's mix; the final conversion (master.h) takes both
// channels' mixes. Uses only the given workspace, the wave tables and the streams; allocates
// nothing. The event walk is defined here once, for the fast render too.
#pragma once

#include "synth/crmath.h"
#include "synth/envelope.h"
#include "synth/workspace.h"

#include <algorithm>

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
// rendered or mixed.
using InstrumentObserver = bool (*)(const RenderedNotes& notes, void* context);

// Renders the song `song` as channel `offset` (0 left, 2 right) with workspace ws into ws.mix
// (kMixSamples, from silence). Returns false when the observer stopped it.
bool renderChannel(ChannelWorkspace& ws, int offset, const SongStreams& song,
                   InstrumentObserver observer = nullptr, void* context = nullptr);

// Masters the two workspaces' mixes (vars[0] left, vars[1] right) into frames [0, frames) of
// out, frames at most kMixSamples counted; see master.h.
void masterMixes(std::int16_t* out, std::size_t frames);

// The next pitch's step: f gains one semitone at a time, stepByte + 1 of them, each product
// kept in double precision.
double raisePitch(double f, int stepByte);

// Walks one instrument's events from `at` in stream order and leaves `at` after its end byte.
// play(position, note, length) is called for each event that plays a rendered note (slots as in
// the workspace) and starts inside the mix, its length cut at the mix's end; other events are
// skipped, as data could name a note never rendered or run past the mix.
template <class Play>
void walkEvents(const SongStreams& song, StreamPositions& at, int renderedNotes,
                const std::uint32_t* slots, Play&& play) {
    std::size_t p = 0;
    do {
        std::uint32_t delta = 0;
        at.notepos = readDelta(song.notepos, at.notepos, delta);
        p += static_cast<std::size_t>(delta) * kTickSamples;
        const int s = song.notesamp[at.notesamp++];
        if (s >= renderedNotes || p >= kMixSamples) continue;
        play(p, s, std::min<std::size_t>(slots[s + 1] - slots[s], kMixSamples - p));
    } while (!isEndByte(song.notesamp[at.notesamp]));
    ++at.notesamp;
}

} // namespace synth
