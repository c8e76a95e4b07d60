// The channel renderer; see channel.h. Work is shared where the song repeats itself: a pitch's
// layers are rendered once for all its lengths, and each rendered note is made once and then
// only added at each event that plays it. Mixing adds without limit; the final conversion
// (master.h) masters and limits both channels' mixes together.
#include "synth/channel.h"

#include "synth/envelope.h"
#include "synth/master.h"
#include "synth/oscillator.h"

#include <algorithm>
#include <cmath>

namespace synth {

ChannelWorkspace* vars;

namespace {

// The pitch's layers into ws.layer, then each of its lengths shaped and decimated into ws.store.
void renderLayersAndLengths(ChannelWorkspace& ws, const Pitch& pitch, double f) {
    // Every pitch of an instrument starts from the same state in one channel.
    ws.randomState = static_cast<std::uint32_t>(ws.offset) * kChannelSeedStep +
                     static_cast<std::uint32_t>(ws.instrument.seed);
    std::fill_n(ws.layer, kLayerSamples, 0.0f);
    const int firstLength = ws.notes.lengthTicks[pitch.firstNote];
    for (int layer = 0; layer < ws.instrument.layers; ++layer)
        mklayer(ws, f, firstLength);
    for (int r = pitch.firstNote; r < pitch.firstNote + pitch.noteCount; ++r) {
        const std::size_t span = shapeLength(ws, ws.notes.lengthTicks[r]);
        const std::size_t start = ws.slots[r];
        ws.slots[r + 1] = static_cast<std::uint32_t>(
            start + decimate(ws.envelope, span, ws.instrument.volume, ws.store + start));
    }
}

// Every (pitch, length) of the instrument into ws.store and ws.slots.
void renderInstrumentNotes(ChannelWorkspace& ws) {
    ws.slots[0] = 0; // every instrument starts the store afresh
    double f = basefreq;
    for (int p = 0; p < ws.notes.pitchCount; ++p) {
        const Pitch& pitch = ws.notes.pitches[p];
        f = raisePitch(f, pitch.stepByte);
        renderLayersAndLengths(ws, pitch, f);
    }
}

// Adds the instrument's events into ws.mix in stream order.
void mixEvents(ChannelWorkspace& ws, const SongStreams& song) {
    walkEvents(song, ws.positions, ws.notes.renderedNoteCount, ws.slots,
               [&](std::size_t p, int s, std::size_t length) {
                   const float* note = ws.store + ws.slots[s];
                   for (std::size_t k = 0; k < length; ++k)
                       ws.mix[p + k] = ws.mix[p + k] + note[k];
               });
}

} // namespace

void masterMixes(std::int16_t* out, std::size_t frames) {
    masterSong(vars[0].mix, vars[1].mix, std::min(frames, kMixSamples), out);
}

double raisePitch(double f, int stepByte) {
    for (int i = 0; i <= stepByte; ++i)
        f = f * halfnote;
    return f;
}

bool renderChannel(ChannelWorkspace& ws, int offset, const SongStreams& song,
                   InstrumentObserver observer, void* context) {
    ws.offset = offset;
    ws.positions = {0, 0, 0};
    // The mix starts from silence on every render, not only the first of the process.
    std::fill_n(ws.mix, kMixSamples, 0.0f);
    int instrument = 0;
    do {
        ws.positions.instdata =
            readInstrument(song.instdata, ws.positions.instdata, ws.instrument, ws.notes);
        renderInstrumentNotes(ws);
        const RenderedNotes rendered{offset, instrument, ws.notes.renderedNoteCount, ws.store,
                                     ws.slots};
        if (observer && !observer(rendered, context)) return false;
        mixEvents(ws, song);
        ++instrument;
    } while (!isEndByte(song.instdata[ws.positions.instdata]));
    ++ws.positions.instdata;
    return true;
}

} // namespace synth
