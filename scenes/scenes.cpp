// The scene programs and the pass that draws them. The chart and the cube read the scene-local
// time from the time channel; the lettering reads none and is drawn with time 0.
#include "scenes/scenes.h"

#include "gl/draw.h"
#include "gl/procs.h"
#include "gl/program.h"

// Embedded at build time from the .frag files beside this file.
extern const char chart_frag[];
extern const char lettering_frag[];
extern const char cube_frag[];

namespace scenes {
namespace {

constexpr auto kSources = std::to_array<gl::ProgramSource<Program>>({
    {Program::Chart, "chart", chart_frag},             // the greets chart
    {Program::Lettering, "lettering", lettering_frag}, // the stroke lettering of the obstacle bake
    {Program::Cube, "cube", cube_frag},                // the path-traced cube
});
static_assert(gl::oneRowPerRole(kSources));

} // namespace

const gl::ProgramSources<Program>& programSources() {
    return kSources;
}

void buildPrograms() {
    gl::buildPrograms(kSources);
}

void draw(Program which, int localTime) {
    gl::UseProgram(gl::program(which));
    gl::setTimeChannel(static_cast<std::uint16_t>(localTime));
    gl::drawFullScreen();
}

void scenePass(Program which, int localTime) {
    draw(which, localTime);
    gl::UseProgram(0);
}

} // namespace scenes
