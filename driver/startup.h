// Start-up and the main loop of the intro. startGraphics() is the GL half of start-up, shared
// with the capture tool: it needs a current 1920x1080 context (platform::openScreen or
// openOffscreen) and builds everything a frame draws with. Each runs once per process, but for
// the rebuild after a lost context.
#pragma once

#include <cstdint>

namespace driver {

// Glyph lists and list base, entry points, the fluid's and the scenes' programs, fluid fields;
// returns when the GL work they queued has run.
void startGraphics();

// startGraphics() again on a context that lost every object it held (a browser drops its WebGL
// context on a GPU reset): every GL object is built anew under new names, the old names having
// died with the context. When t, the show's timeline value, lies in the fluid's window, the
// fluid runs again from its first step the steps it had taken, so the next frame goes on from
// the state the show had reached; elsewhere (or t = -1: no show) it starts afresh. Returns the
// steps run again.
std::uint32_t rebuildGraphics(int t);

// The song render's memory (synth::reserveMemory); stops the process with one line saying so
// when it cannot be had. A program that writes files asks first, before it claims its output,
// and then renders with synth::genMus.
void reserveSongMemory();

// Renders the song into MusBuf (synth::genMus) after reserveSongMemory().
void makeSong();

// Starts the finished song playing once on the default audio device, up to the end of the
// show (kShowFrames), its last quarter second faded out.
void startmus();

// One turn of the main loop with the clock started at clockStartMs (platform::milliseconds):
// draws the frame at the clock's timeline value, presents it and looks at the events. False
// when that frame ends the show: Esc was pressed or the timeline is over. The intro's loop and
// the page's animation frames both turn it.
bool showFrame(std::uint32_t clockStartMs);

// The intro from the mode switch to the end of the process, which it ends with code 0.
[[noreturn]] void runIntro();

} // namespace driver
