// genMus: the song render of start-up, and the channel entry points over the song's own
// streams. The fast render (fastsong.h) is what start-up and the capture tool use; the
// reference render, one channel per thread exactly as the song's arithmetic is written, stays
// for checking it. The two reference channels share only read-only data and write disjoint
// 16-bit halves of MusBuf, so no lock is needed; the join makes the left half complete.
#include "synth/synth.h"

#include "synth/fastsong.h"
#include "synth/songdata.h"
#include "synth/wforms.h"

#include <system_error>
#include <thread>

namespace synth {

std::int16_t MusBuf[2 * kMusFrames];

SongStreams songStreams() {
    return {instdata, notepos, notesamp};
}

namespace {

unsigned channelOf(int offset) {
    return offset == 0 ? kLeftChannel : kRightChannel;
}

} // namespace

bool genChannelObserved(int offset, InstrumentObserver observer, void* context) {
    return renderSong(songStreams(), channelOf(offset), MusBuf, kMusFrames, {}, observer, context);
}

void genChannel(int offset) {
    renderChannel(vars[offset / 2], offset, songStreams(), MusBuf, kMusFrames);
}

void genMus() {
    buildWaveTables();
    renderSong(songStreams(), kLeftChannel | kRightChannel, MusBuf, kMusFrames);
}

void genMusReference() {
    buildWaveTables();
    std::thread left;
    try {
        left = std::thread(genChannel, 0);
    } catch (const std::system_error&) {
        genChannel(0); // no second thread to be had: the channels one after the other
    }
    genChannel(2);
    if (left.joinable()) left.join();
}

} // namespace synth
