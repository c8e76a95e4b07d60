// Every shader the intro carries, as written and as the small build's minifier leaves it
// (embedded with the suffix _min by tests/cmake/CMakeLists.txt): each module's program table
// with the minified text in place of the embedded one, row by row.
#pragma once

#include "fluid/fluid.h"
#include "scenes/scenes.h"

#include <cstring>

extern const char display_frag_min[], advection_frag_min[], divergence_frag_min[],
    pressure_frag_min[], gradient_frag_min[], buoyancy_frag_min[], chart_frag_min[],
    lettering_frag_min[], cube_frag_min[];

namespace minified {

// The minified text of the shader a row names.
inline const char* sourceNamed(const char* name) {
    static const struct {
        const char* name;
        const char* source;
    } kMinified[] = {
        {"display", display_frag_min},
        {"advection", advection_frag_min},
        {"divergence", divergence_frag_min},
        {"pressure", pressure_frag_min},
        {"gradient", gradient_frag_min},
        {"buoyancy", buoyancy_frag_min},
        {"chart", chart_frag_min},
        {"lettering", lettering_frag_min},
        {"cube", cube_frag_min},
    };
    for (const auto& m : kMinified)
        if (std::strcmp(m.name, name) == 0) return m.source;
    return nullptr;
}

// `table` with every row's text minified.
template <typename Role> gl::ProgramSources<Role> sources(gl::ProgramSources<Role> table) {
    for (auto& row : table)
        row.source = sourceNamed(row.name);
    return table;
}

} // namespace minified
