// The intro's start-up in its fixed order (screen, glyph lists, GL loader and programs, fluid
// init, song render, playback, clock start) and its main loop. Nothing is released at the end:
// the process ends with the music still playing.
#include "driver/startup.h"

#include "driver/fluid_cursor.h"
#include "driver/frame.h"
#include "driver/timeline.h"
#include "fluid/fluid.h"
#include "gl/draw.h"
#include "gl/procs.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "scenes/scenes.h"
#include "synth/synth.h"

namespace driver {

namespace {

[[noreturn]] void runMainLoop(std::uint32_t clockStartMs) {
    while (showFrame(clockStartMs)) {
    }
    platform::endProcess(0);
}

} // namespace

void startGraphics() {
    gl::buildGlyphs();
    gl::load();
    fluid::buildPrograms();
    scenes::buildPrograms();
    fluid::init(); // needs the entry points and the lettering program
    // The GL work queued so far (shader builds, the obstacle bake) must run now, during the
    // song render, not in the first frame, where the wall clock would take it from the title.
    glFinish();
}

std::uint32_t rebuildGraphics(int t) {
    const long steps = fluidShownAt(t) ? fluidStepsDone() : 0;
    startGraphics();
    bringFluidTo(steps);
    return static_cast<std::uint32_t>(steps);
}

bool showFrame(std::uint32_t clockStartMs) {
    const int t = timelineValue(platform::milliseconds(), clockStartMs);
    drawFrame(t);
    platform::present();
    platform::peekEvents();
    return !platform::escapePressed() && !timelineOver(t);
}

void reserveSongMemory() {
    if (synth::reserveMemory()) return;
    char line[120], megabytes[21];
    platform::fatal(platform::joinText(
        line, {"not enough memory for the song's render (",
               platform::decimal(megabytes, synth::memoryBytes() >> 20), " MiB)"}));
}

void makeSong() {
    reserveSongMemory();
    synth::genMus();
}

void startmus() {
    platform::playOnce(synth::MusBuf, kShowFrames);
}

void runIntro() {
    platform::openScreen();
    startGraphics();
    makeSong();
    startmus();
    runMainLoop(platform::milliseconds());
}

} // namespace driver
