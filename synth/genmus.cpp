// The song buffer, the channel entry points over the song's own streams, and the reference
// render: one channel per thread exactly as the song's arithmetic is written. The two reference
// channels share only read-only data and write their own workspaces, so no lock is needed; after
// the join both mixes are mastered together. genMus itself is the fast render (genmus_fast.cpp).
#include "synth/synth.h"

#include "platform/memory.h"
#include "platform/thread.h"
#include "synth/songdata.h"
#include "synth/wforms.h"

namespace synth {
namespace {

void genChannel(int offset) {
    renderChannel(vars[offset / 2], offset, songStreams());
}

} // namespace

std::int16_t* MusBuf;

// One block: the two workspaces, then MusBuf.
bool reserveReferenceMemory() {
    if (MusBuf) return true;
    void* block = platform::reserveLarge(referenceMemoryBytes());
    if (!block) return false;
    vars = static_cast<ChannelWorkspace*>(block);
    MusBuf = reinterpret_cast<std::int16_t*>(vars + 2);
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
