// The GPU fluid as the rest of the intro sees it: its program table (fluid/programs.h), its state
// (the fields, the framebuffer every fluid pass renders through, the step's counters) and the
// procedures over it. init() makes everything at start-up (and again on a context that lost it
// all); step() advances the simulation by one step, as many times as the show's time asks (the
// driver counts them), and display() shows it once a frame of the fluid window; reset() puts the
// state back to just after init() without making anything anew. Main thread only, with the GL
// context current; nothing is ever released.
#pragma once

#include "fluid/programs.h"
#include "gl/program.h"
#include "platform/platform.h"

#include <cstdint>

namespace fluid {

// The fields are the picture's size: texel (i, j) belongs to window pixel (i, j).
constexpr int kFieldWidthPixels = platform::kPictureWidth;
constexpr int kFieldHeightPixels = platform::kPictureHeight;

// Where a source tree keeps this table's shaders: row `name` is <kShaderFolder>/<name>.frag.
inline constexpr const char* kShaderFolder = "fluid";

// The program table's rows, one per Program role, as embedded; a test may build the same roles
// from other text (the small build's minified shaders).
const gl::ProgramSources<Program>& programSources();

// Builds the programs once, in the order of Program; gl::program(role) gives them. Needs
// gl::load().
void buildPrograms();

// Texture names. Texel (i, j) belongs to window pixel (i, j) from the bottom-left corner.
// The pairs are ping-ponged by the step; the single fields are scratch or read-only.
struct Fields {
    unsigned velocityField[2]; // red, green: velocity; blue: heat
    unsigned dyeField[2];
    unsigned buoyantVelocityField; // velocity after buoyancy, no heat
    unsigned pressureField[2];
    unsigned divergenceField;
    unsigned obstacleField; // the lettering picture; red above 0 is solid
};

struct Counters {
    std::uint32_t frameCounter = 0; // steps taken; the low 16 bits are the time channel
    int pingPongIndex = 0;          // which texture of each pair the last step wrote
};

struct State {
    unsigned fluidFramebuffer = 0;
    Fields fields{};
    Counters counters;
};

// Valid after init().
const State& state();

// Creates the framebuffer and every field, all zero, and the counters zero, stops the process
// unless the framebuffer can render into each of them, then bakes the lettering into the
// obstacle field. Names made before are left alone: only a lost context calls it twice. Needs the
// fluid's programs and the lettering's (scenes::buildPrograms). Leaves the lettering program
// current and the window's framebuffer bound.
void init();

// The counters back to zero and every field but the baked obstacle field back to zero, so the
// next step is the first step again.
void reset();

// Advances the counters and runs the passes of one step (kStepPasses) through the fluid
// framebuffer: advects velocity and heat, advects dye (both injecting heat and dye), adds
// buoyancy, projects the velocity (divergence, kPressureIterations pressure relaxations,
// gradient subtraction). Draws nothing on the window. Leaves the window's framebuffer bound, no
// program current, colour mask on.
void step();

// Draws the dye of the last step over the whole window with the lettering added on top,
// saturating: 2 full-screen draws. Leaves the window's framebuffer bound, no program current,
// blending off, texture unit 0 active.
void display();

} // namespace fluid
