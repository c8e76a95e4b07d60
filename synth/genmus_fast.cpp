// genMus as the intro and the capture tool run it: the fast render (fastsong.h), every core at
// work, giving the reference render's bits.
#include "synth/synth.h"

#include "synth/fastsong.h"
#include "synth/wforms.h"

namespace synth {
namespace {

unsigned channelOf(int offset) {
    return offset == 0 ? kLeftChannel : kRightChannel;
}

} // namespace

bool reserveMemory() {
    return reserveReferenceMemory() && reserveFastMemory();
}

std::size_t memoryBytes() {
    return referenceMemoryBytes() + fastMemoryBytes();
}

void genMus() {
    buildWaveTables();
    RenderOptions options;
    options.handBack = true; // start-up renders once
    renderSong(songStreams(), kLeftChannel | kRightChannel, MusBuf, kMusFrames, options);
}

bool genChannelObserved(int offset, InstrumentObserver observer, void* context) {
    return renderSong(songStreams(), channelOf(offset), MusBuf, kMusFrames, {}, observer, context);
}

} // namespace synth
