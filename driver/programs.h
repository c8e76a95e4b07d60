// The program table: one separable fragment-only GL program per role, built once at start-up
// from the shader sources the intro carries and never deleted. A role whose source is absent
// holds program 0, and whoever draws with it skips the draw.
#pragma once

namespace driver {

// In the order the table is built.
enum class Role {
    Display,
    Advection,
    Divergence,
    Pressure,
    Gradient,
    Buoyancy,
    Chart,
    Lettering,
    Cube
};

inline constexpr int kRoleCount = 9;

// The shader source of each role, indexed by Role; nullptr where a role has none.
using ProgramSources = const char* const[kRoleCount];

// The intro's own sources.
extern ProgramSources kProgramSources;

// Builds every role in order from `sources`. A source that fails to compile or link is reported
// on stderr with its role and the compiler's log; its program name is kept all the same.
// Needs a current context and gl::loadGL().
void buildPrograms(ProgramSources& sources = kProgramSources);

// The program name of a role: 0 when the role has no source.
unsigned program(Role role);

// The role's name as the reports print it.
const char* roleName(Role role);

} // namespace driver
