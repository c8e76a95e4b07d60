// The song worker's program: one channel of the song, rendered by the fast render inside a Web
// Worker of the page. The build has no threads (docs/web.md), so the page starts one worker per
// channel and the two render side by side; song_worker.js, put before this program's
// JavaScript, answers the page's messages. The render's progress goes to the page as it runs.
// MusBuf holds the rendered channel in its half of every frame, mastered by the same final
// conversion as the native song's (synth/master.h); the other half stays zero.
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

// Renders channel `channel` (0 left, 1 right) of the song into frames [0, frames) of MusBuf
// (all of it when frames is larger) and returns MusBuf; null when the render's memory cannot
// be had.
EMSCRIPTEN_KEEPALIVE const std::int16_t* tarvaxen_render_channel(int channel, unsigned frames) {
    if (!synth::reserveMemory()) return nullptr;
    synth::buildWaveTables();
    const unsigned set = channel == 0 ? synth::kLeftChannel : synth::kRightChannel;
    synth::RenderOptions options;
    options.progress = progress;
    synth::renderSong(synth::songStreams(), set, synth::MusBuf,
                      std::min<std::size_t>(frames, synth::kMusFrames), options);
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
