// Program linking on the GL ES layer, shared by the passes' programs (gl::buildProgram) and the
// caption program of the layer's own drawing. Needs a current GL ES 3.0 context.
#pragma once

namespace gl::es {

// Compiles both stages and links them. A stage that fails to compile or a program that fails
// to link is reported through platform::report with `name`, the stage and the compiler's log;
// the program is returned all the same, and drawing with it draws nothing.
unsigned linkProgram(const char* name, const char* vertexSource, const char* fragmentSource);

} // namespace gl::es
