// The page's program: the intro in a browser tab. main() opens the canvas's WebGL 2 context and
// builds everything a frame draws with, then hands over to the page (index.html), which calls
// back in as its buttons and animation frames say:
//   - tarvaxen_version and tarvaxen_timeline_end for the start screen's corner and the check of
//     a still's address;
//   - tarvaxen_play to start the song (rendered by the page's workers, song_worker.cpp, and
//     handed to the backend as an AudioBuffer) and the clock, then tarvaxen_frame every animation
//     frame until the show ends (Esc or the end of the timeline), which hands back to the page
//     through platform::endProcess; tarvaxen_play again is the replay, from t = 0 with a fluid
//     reset at the last show's end;
//   - tarvaxen_still for one timeline value with no sound and no clock, the fluid first brought
//     to the steps the show has taken by then as the capture tool brings it, so the picture is
//     the capture tool's;
//   - tarvaxen_rebuild when the browser gives back a WebGL context it had lost: every GL object
//     built again by the start-up's own code, the fluid brought back to where a running show
//     is. While the context is gone the show goes on (clock, song, Esc) drawing into nothing.
// Calls that stop the show throw back to the page (emscripten_unwind_to_js_event_loop), which
// catches that as the show's end.
#include "driver/fluid_cursor.h"
#include "driver/frame.h"
#include "driver/startup.h"
#include "driver/timeline.h"
#include "fluid/fluid.h"
#include "gl/gl.h"
#include "platform/platform.h"
#include "platform/web/screen.h"
#include "tarvaxen_version.h"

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

EMSCRIPTEN_KEEPALIVE const char* tarvaxen_version() {
    return kTarvaxenVersion;
}

// The last timeline value, the show's end: the largest a still's address may ask for.
EMSCRIPTEN_KEEPALIVE int tarvaxen_timeline_end() {
    return driver::kTimelineEndUnits;
}

EMSCRIPTEN_KEEPALIVE void tarvaxen_play() {
    platform::escapePressed(); // an Esc from before this show (or the last one's) does not end it
    driver::startmus();
    clockStartMs = platform::milliseconds();
    showRunning = true;
}

EMSCRIPTEN_KEEPALIVE void tarvaxen_frame() {
    if (driver::showFrame(clockStartMs)) return;
    showRunning = false;
    // A replay starts the fluid from its first step, as the first show did. Resetting it here,
    // not at the next start, keeps the fields' clearing (much GPU memory) out of the click.
    fluid::reset();
    platform::endProcess(0);
}

// Returns the fluid steps run again.
EMSCRIPTEN_KEEPALIVE unsigned tarvaxen_rebuild() {
    platform::web::restoreScreen();
    const int t = showRunning ? driver::timelineValue(platform::milliseconds(), clockStartMs) : -1;
    return driver::rebuildGraphics(t);
}

EMSCRIPTEN_KEEPALIVE void tarvaxen_still(int t) {
    driver::catchUpFluid(t);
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
