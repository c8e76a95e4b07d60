// genMus: the song render of start-up, and the channel entry points over the song's own
// streams. The two channels share only read-only data and write disjoint 16-bit halves of
// MusBuf, so no lock is needed; the join makes the left half complete before genMus returns.
#include "synth/synth.h"

#include "synth/songdata.h"
#include "synth/wforms.h"

#include <thread>

namespace synth {

std::int16_t MusBuf[2 * kMusFrames];

SongStreams songStreams() {
    return {instdata, notepos, notesamp};
}

bool genChannelObserved(int offset, InstrumentObserver observer, void* context) {
    return renderChannel(vars[offset / 2], offset, songStreams(), MusBuf, kMusFrames, observer,
                         context);
}

void genChannel(int offset) {
    genChannelObserved(offset, nullptr, nullptr);
}

void genMus() {
    buildWaveTables();
    std::thread left(genChannel, 0);
    genChannel(2);
    left.join();
}

} // namespace synth
