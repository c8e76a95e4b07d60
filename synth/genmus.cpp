// The song buffer, the channel entry points over the song's own streams, and the reference
// render: one channel per thread exactly as the song's arithmetic is written. The two reference
// channels share only read-only data and write their own workspaces, so no lock is needed; after
// the join both mixes are mastered together. genMus itself is the build's choice: genmus_fast.cpp
// or genmus_reference.cpp.
#include "synth/synth.h"

#include "platform/thread.h"
#include "synth/songdata.h"
#include "synth/wforms.h"

#include <cstdlib>

namespace synth {
namespace {

void genChannel(int offset) {
    renderChannel(vars[offset / 2], offset, songStreams());
}

} // namespace

std::int16_t* MusBuf;

bool reserveReferenceMemory() {
    if (MusBuf) return true;
    void* workspaces = std::calloc(2, sizeof(ChannelWorkspace));
    void* song = std::calloc(2 * kMusFrames, sizeof(std::int16_t));
    if (!workspaces || !song) {
        std::free(workspaces);
        std::free(song);
        return false;
    }
    vars = static_cast<ChannelWorkspace*>(workspaces);
    MusBuf = static_cast<std::int16_t*>(song);
    return true;
}

std::size_t referenceMemoryBytes() {
    return 2 * sizeof(ChannelWorkspace) + kMusBytes;
}

SongStreams songStreams() {
    return {instdata.data(), notepos.data(), notesamp.data()};
}

void genMusReference() {
    buildWaveTables();
    platform::runBeside(genChannel, 0, 2);
    masterMixes(MusBuf, kMusFrames);
}

} // namespace synth
