// The song worker's program: one channel of the song, rendered by the fast render inside a Web
// Worker of the page. The build has no threads (docs/web.md), so the page starts one worker per
// channel and the two render side by side; song_worker.js, put before this program's
// JavaScript, answers the page's messages. The render's progress goes to the page as it runs.
// A worker renders its channel's mix; the final conversion takes both mixes at once
// (synth/master.h), so one worker is handed the other's mix and masters MusBuf as the native
// song does.
#include "driver/timeline.h"
#include "synth/fastsong.h"
#include "synth/synth.h"
#include "synth/wforms.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>

namespace {

EM_JS(void, tellProgress, (double share), { songWorkerProgress(share); });

void progress(double share, void*) {
    tellProgress(share);
}

} // namespace

extern "C" {

// Renders channel `channel` (0 left, 1 right) of the song into its mix and returns the mix (the
// song's frames are what mastering reads of it); null when the render's memory cannot be had.
EMSCRIPTEN_KEEPALIVE float* tarvaxen_render_channel(int channel) {
    if (!synth::reserveMemory()) return nullptr;
    synth::buildWaveTables();
    const unsigned set = channel == 0 ? synth::kLeftChannel : synth::kRightChannel;
    synth::RenderOptions options;
    options.progress = progress;
    synth::renderSong(synth::songStreams(), set, synth::MusBuf, synth::kMusFrames, options);
    return synth::vars[channel].mix;
}

// Channel `channel`'s mix, where the other worker's mix is put before mastering.
EMSCRIPTEN_KEEPALIVE float* tarvaxen_mix(int channel) {
    return synth::vars[channel].mix;
}

// Masters both mixes into frames [0, frames) of MusBuf (all of it when frames is larger) and
// returns MusBuf.
EMSCRIPTEN_KEEPALIVE const std::int16_t* tarvaxen_master(unsigned frames) {
    synth::masterMixes(synth::MusBuf, std::min<std::size_t>(frames, synth::kMusFrames));
    return synth::MusBuf;
}

// Frames of the whole song.
EMSCRIPTEN_KEEPALIVE unsigned tarvaxen_song_frames() {
    return synth::kMusFrames;
}

// Frames of the song the show plays: up to the picture's end.
EMSCRIPTEN_KEEPALIVE unsigned tarvaxen_show_frames() {
    return static_cast<unsigned>(driver::songFrameAt(driver::kTimelineEndUnits));
}

} // extern "C"
