// The fluid's state and the procedures over it; the step runs the pass table (fluid/programs.h)
// row by row.
#include "fluid/fluid.h"

#include "fluid/fields.h"
#include "fluid/pass.h"
#include "gl/draw.h"
#include "gl/procs.h"
#include "gl/program.h"
#include "platform/platform.h"

namespace fluid {
namespace {

State theState;

// Successive steps see the index 1, 0, 1, 0, ... and the counter 1, 2, 3, ...
void advanceCounters() {
    Counters& counters = theState.counters;
    counters.pingPongIndex -= 1;
    if (counters.pingPongIndex < 0) counters.pingPongIndex = 1;
    counters.frameCounter += 1;
}

std::uint16_t timeChannel() {
    return static_cast<std::uint16_t>(theState.counters.frameCounter);
}

void bindWindow() {
    gl::BindFramebufferEXT(GL_FRAMEBUFFER, platform::screenFramebuffer());
}

} // namespace

const State& state() {
    return theState;
}

void init() {
    theState.counters = {};
    createFields(theState);
    checkFieldsRenderable();
    bakeObstacles();
}

void reset() {
    theState.counters = {};
    gl::ActiveTexture(GL_TEXTURE0);
    zeroFloatFields();
}

void step() {
    advanceCounters();
    bindFluidFramebuffer();
    for (const PassRow& row : kStepPasses)
        runPass(row, theState.counters.pingPongIndex, timeChannel());
    bindWindow();
    gl::UseProgram(0);
}

// The dye replaces the window's picture; the lettering is added on top, saturating.
void display() {
    bindWindow();
    gl::UseProgram(gl::program(Program::Display));
    bindOnUnit(0, fieldTexture(Field::DyeNext, theState.counters.pingPongIndex));
    gl::drawFullScreen();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    bindOnUnit(0, theState.fields.obstacleField);
    gl::drawFullScreen();
    glDisable(GL_BLEND);
    gl::UseProgram(0);
}

} // namespace fluid
