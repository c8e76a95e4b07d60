// Every shader the intro carries, as written and as the small build's minifier leaves it
// (embedded with the suffix _min by tests/cmake/CMakeLists.txt), in program-table order.
#pragma once

#include "driver/programs.h"
#include "fluid/shaders.h"
#include "scenes/shaders.h"

extern const char display_frag_min[], advection_frag_min[], divergence_frag_min[],
    pressure_frag_min[], gradient_frag_min[], buoyancy_frag_min[], chart_frag_min[],
    lettering_frag_min[], cube_frag_min[];

namespace minified {

// The minified sources by role, as driver::buildPrograms takes them.
inline driver::ProgramSources kSources = {
    display_frag_min,  advection_frag_min, divergence_frag_min,
    pressure_frag_min, gradient_frag_min,  buoyancy_frag_min,
    chart_frag_min,    lettering_frag_min, cube_frag_min,
};

} // namespace minified
