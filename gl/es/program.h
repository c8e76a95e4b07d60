// Program linking on the GL ES layer, shared by the passes' programs (gl::buildProgram) and the
// caption program of the layer's own drawing. Needs a current GL ES 3.0 context.
#pragma once

#include <initializer_list>

namespace gl::es {

// Compiles both stages, the fragment shader from `fragmentTexts` one after another, and links
// them. A stage that fails to compile or a program that fails to link is reported through
// platform::report with `name`, the stage and the compiler's log; the program is returned all
// the same, and drawing with it draws nothing.
unsigned linkProgram(const char* name, const char* vertexSource,
                     std::initializer_list<const char*> fragmentTexts);

} // namespace gl::es
