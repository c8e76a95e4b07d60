// The pictures drawn by one full-screen pass of a fragment program: the greets chart and the
// path-traced cube, which the timeline shows, and the stroke lettering, which the fluid bakes into
// its obstacle field. Owns their program table. Main thread only, with the GL context current
// and identity matrices; allocates nothing.
#pragma once

#include "gl/program.h"

namespace scenes {

enum class Program { Chart, Lettering, Cube, Count };

// Where a source tree keeps this table's shaders: row `name` is <kShaderFolder>/<name>.frag.
inline constexpr const char* kShaderFolder = "scenes";

// The three rows of the program table as embedded; a test may build the same roles from other
// text (the small build's minified shaders).
const gl::ProgramSources<Program>& programSources();

// Builds the three programs once, in the order of Program; gl::program(role) gives them. Needs
// gl::load().
void buildPrograms();

// Makes the program current, sends `localTime` as the time channel (red of the current colour,
// green and blue 0) and draws the rectangle that covers the viewport. Leaves the program current.
void draw(Program program, int localTime);

// A scene pass: draw(), then program 0 again.
void scenePass(Program program, int localTime);

} // namespace scenes
