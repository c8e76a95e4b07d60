// Start-up and the main loop of the intro. startGraphics() is the GL half of start-up, shared
// with the capture tool: it needs a current 1920x1080 context (platform::openScreen or
// openOffscreen) and builds everything a frame draws with. Each runs once per process.
#pragma once

#include <cstdint>

namespace driver {

// Glyph lists and list base, entry points, the fluid's and the scenes' programs, fluid fields;
// returns when the GL work they queued has run.
void startGraphics();

// Starts the finished song playing once on the default audio device.
void startmus();

// The intro from the mode switch to the end of the process, which it ends with code 0.
[[noreturn]] void runIntro();

} // namespace driver
