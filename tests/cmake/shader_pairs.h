// Every shader the intro carries, as written and as the small build's minifier leaves it
// (embedded with the suffix _min by tests/cmake/CMakeLists.txt, from the fluid's and the scenes'
// own lists): each module's program table with the minified text in place of the embedded one,
// row by row.
#pragma once

#include "fluid/fluid.h"
#include "minified_shaders.h"
#include "scenes/scenes.h"

#include <cstring>

namespace minified {

// The minified text of the shader a row names.
inline const char* sourceNamed(const char* name) {
    for (const auto& shader : embedded_shaders::kShaders)
        if (std::strcmp(shader.name, name) == 0) return shader.text;
    return nullptr;
}

// `table` with every row's text minified.
template <typename Role> gl::ProgramSources<Role> sources(gl::ProgramSources<Role> table) {
    for (auto& row : table)
        row.source = sourceNamed(row.name);
    return table;
}

} // namespace minified
