// The fluid's state and the procedures over it; the step one call per pass. Each pair's textures
// are named by their role in the step: `previous` holds the last step's result, `next` is
// written now.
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

struct Pair {
    unsigned previous;
    unsigned next;
};

// Successive steps see the index 1, 0, 1, 0, ... and the counter 1, 2, 3, ...
void advanceCounters() {
    Counters& counters = theState.counters;
    counters.pingPongIndex -= 1;
    if (counters.pingPongIndex < 0) counters.pingPongIndex = 1;
    counters.frameCounter += 1;
}

Pair pairOf(const unsigned (&textures)[2]) {
    const int index = theState.counters.pingPongIndex;
    return {textures[1 - index], textures[index]};
}

std::uint16_t timeChannel() {
    return static_cast<std::uint16_t>(theState.counters.frameCounter);
}

constexpr int kAdvectVelocity = 0; // velocity and heat, traced by themselves
constexpr int kAdvectDye = 1;

// Both advections trace with last step's velocity, not the one just produced.
void advect(const Pair& field, int pass, const Pair& velocity) {
    drawFieldPass({field.next,
                   Program::Advection,
                   {{{"Velocities", velocity.previous},
                     {"Data", field.previous},
                     {"Obstacles", theState.fields.obstacleField}}},
                   pass},
                  timeChannel());
}

void applyBuoyancy(const Pair& velocity, const Pair& dye) {
    drawFieldPass({theState.fields.buoyantVelocityField,
                   Program::Buoyancy,
                   {{{"Data", velocity.next}, {"Color", dye.next}, {}}}},
                  timeChannel());
}

void computeDivergence() {
    const Fields& f = theState.fields;
    drawFieldPass({f.divergenceField,
                   Program::Divergence,
                   {{{"Velocity", f.buoyantVelocityField}, {}, {"Obstacles", f.obstacleField}}}},
                  timeChannel());
}

// Jacobi iterations ping-ponging between the two pressure textures. The first starts from last
// step's final pressure; the count is even, so the final pressure lands in pressureField[0].
void relaxPressure() {
    const Fields& f = theState.fields;
    unsigned m = 0;
    const unsigned pressure = gl::program(Program::Pressure);
    gl::UseProgram(pressure);
    setUniform(pressure, "Pressure", 0);
    setUniform(pressure, "Divergence", 1);
    setUniform(pressure, "Obstacles", 2);
    bindOnUnit(2, f.obstacleField);
    gl::setTimeChannel(timeChannel());
    for (int i = 0; i < kPressureIterations; ++i) {
        setUniform(pressure, "Pass", i);
        attachTarget(f.pressureField[m ^ 1]);
        bindOnUnit(0, f.pressureField[m]);
        bindOnUnit(1, f.divergenceField);
        gl::drawFullScreen();
        m ^= 1;
    }
}

// Writes velocity only: the blue channel keeps the heat that the advection wrote.
void subtractGradient(const Pair& velocity) {
    const Fields& f = theState.fields;
    glColorMask(GL_TRUE, GL_TRUE, GL_FALSE, GL_FALSE);
    drawFieldPass({velocity.next,
                   Program::Gradient,
                   {{{"Velocity", f.buoyantVelocityField},
                     {"Pressure", f.pressureField[0]},
                     {"Obstacles", f.obstacleField}}}},
                  timeChannel());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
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
    const Fields& f = theState.fields;
    const Pair velocity = pairOf(f.velocityField);
    const Pair dye = pairOf(f.dyeField);

    bindFluidFramebuffer();
    advect(velocity, kAdvectVelocity, velocity);
    advect(dye, kAdvectDye, velocity);
    applyBuoyancy(velocity, dye);
    computeDivergence();
    relaxPressure();
    subtractGradient(velocity);
    bindWindow();
    gl::UseProgram(0);
}

// The dye replaces the window's picture; the lettering is added on top, saturating.
void display() {
    bindWindow();
    const unsigned displayProgram = gl::program(Program::Display);
    gl::UseProgram(displayProgram);
    bindOnUnit(0, pairOf(theState.fields.dyeField).next);
    setUniform(displayProgram, "Color", 0);
    gl::drawFullScreen();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    bindOnUnit(0, theState.fields.obstacleField);
    gl::drawFullScreen();
    glDisable(GL_BLEND);
    gl::UseProgram(0);
}

} // namespace fluid
