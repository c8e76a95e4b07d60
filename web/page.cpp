// The page's program: the intro in a browser tab. main() opens the canvas's WebGL 2 context and
// builds everything a frame draws with, then hands over to the page (index.html), which calls
// back in as its buttons and animation frames say:
//   - tarvaxen_render_song once after the start click (the song, rendered on this one thread);
//   - tarvaxen_play to start the song and the clock, then tarvaxen_frame every animation frame
//     until the show ends (Esc or the end of the timeline), which hands back to the page through
//     platform::endProcess; tarvaxen_play again is the replay, from t = 0 with a fresh fluid;
//   - tarvaxen_still for one timeline value with no sound and no clock, the fluid first replayed
//     at a fixed rate as the capture tool replays it, so the picture is the capture tool's;
//   - tarvaxen_rebuild when the browser gives back a WebGL context it had lost: every GL object
//     built again by the start-up's own code, the fluid brought back to where a running show
//     is. While the context is gone the show goes on (clock, song, Esc) drawing into nothing.
// Calls that stop the show throw back to the page (emscripten_unwind_to_js_event_loop), which
// catches that as the show's end.
#include "driver/frame.h"
#include "driver/replay.h"
#include "driver/startup.h"
#include "driver/timeline.h"
#include "fluid/fluid.h"
#include "gl/gl.h"
#include "platform/platform.h"
#include "platform/web/screen.h"
#include "synth/synth.h"

#include <emscripten/emscripten.h>

#include <cstdint>

namespace {

std::uint32_t clockStartMs = 0;
bool showRunning = false; // from tarvaxen_play to the frame that ends the show

EM_JS(void, tellPageReady, (), {
    if (Module["tarvaxenReady"]) Module["tarvaxenReady"]();
});

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tarvaxen_render_song() {
    synth::genMus();
}

// The song's samples as the page hands them to Web Audio, for a test to hash.
EMSCRIPTEN_KEEPALIVE const void* tarvaxen_song_bytes() {
    return synth::MusBuf;
}

EMSCRIPTEN_KEEPALIVE unsigned tarvaxen_song_size() {
    return sizeof synth::MusBuf;
}

EMSCRIPTEN_KEEPALIVE void tarvaxen_play() {
    fluid::reset(); // a replay starts the fluid from its first step, as the first show did
    platform::escapePressed(); // an Esc from before this show (or the last one's) does not end it
    driver::startmus();
    clockStartMs = platform::milliseconds();
    showRunning = true;
}

EMSCRIPTEN_KEEPALIVE void tarvaxen_frame() {
    if (driver::showFrame(clockStartMs)) return;
    showRunning = false;
    platform::endProcess(0);
}

// Returns the fluid steps run again.
EMSCRIPTEN_KEEPALIVE unsigned tarvaxen_rebuild() {
    platform::web::restoreScreen();
    const int t = showRunning ? driver::timelineValue(platform::milliseconds(), clockStartMs) : -1;
    return driver::rebuildGraphics(t);
}

EMSCRIPTEN_KEEPALIVE void tarvaxen_still(int t, int fps) {
    driver::replayFluidBefore(t, fps);
    driver::drawFrame(t);
    glFinish();
}

} // extern "C"

int main() {
    platform::openScreen();
    driver::startGraphics();
    tellPageReady();
    emscripten_exit_with_live_runtime();
}
