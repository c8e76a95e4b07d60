// The program table and the table of shader sources it is built from. Each source is one
// zero-terminated constant string without a version line; a shader that fails to build is
// reported and its program kept, so a broken shader costs its own picture and nothing else.
#include "driver/programs.h"

#include "driver/glprocs.h"
#include "fluid/shaders.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "scenes/shaders.h"

namespace driver {

// The source of each role, in table order; nullptr would leave a role without a program.
ProgramSources kProgramSources = {
    display_frag,    // Display: the fluid's display shader
    advection_frag,  // Advection
    divergence_frag, // Divergence
    pressure_frag,   // Pressure
    gradient_frag,   // Gradient
    buoyancy_frag,   // Buoyancy
    chart_frag,      // Chart: the greets chart
    lettering_frag,  // Lettering: the stroke lettering of the obstacle bake
    cube_frag,       // Cube: the path-traced cube
};

namespace {

unsigned programs[kRoleCount];

constexpr const char* kRoleNames[kRoleCount] = {
    "display",  "advection", "divergence", "pressure", "gradient",
    "buoyancy", "chart",     "lettering",  "cube",
};

// Prints the compiler's log when the program did not link; the run goes on either way.
void reportBuildFailure(Role role, unsigned name) {
    if (!gl::GetProgramiv || !gl::GetProgramInfoLog) return;
    GLint linked = GL_FALSE;
    gl::GetProgramiv(name, GL_LINK_STATUS, &linked);
    if (linked) return;
    static char log[8192], line[sizeof log + 64];
    GLsizei length = 0;
    gl::GetProgramInfoLog(name, sizeof log, &length, log);
    platform::report(
        platform::joinText(line, {"tarvaxen: the ", roleName(role), " shader failed to build:\n",
                                  length > 0 ? log : "(no log)"}));
}

} // namespace

void buildPrograms(ProgramSources& sources) {
    for (int i = 0; i < kRoleCount; ++i) {
        programs[i] = 0;
        if (!sources[i]) continue;
        programs[i] = gl::CreateShaderProgramv(GL_FRAGMENT_SHADER, 1, &sources[i]);
        reportBuildFailure(Role(i), programs[i]);
    }
}

unsigned program(Role role) {
    return programs[int(role)];
}

const char* roleName(Role role) {
    return kRoleNames[int(role)];
}

} // namespace driver
