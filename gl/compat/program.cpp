// Building one program on the compatibility layer: a separable fragment-only program behind the
// fixed-function vertex stage. A failed build is reported; the run goes on either way.
#include "gl/program.h"

#include "gl/procs.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace gl {

unsigned buildProgram(const char* name, const char* source) {
    const unsigned program = CreateShaderProgramv(GL_FRAGMENT_SHADER, 1, &source);
    GLint linked = GL_FALSE;
    GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        static char log[8192], line[sizeof log + 64];
        GLsizei length = 0;
        GetProgramInfoLog(program, sizeof log, &length, log);
        platform::report(platform::joinText(
            line, {"the ", name, " shader failed to build:\n", length > 0 ? log : "(no log)"}));
    }
    return program;
}

} // namespace gl
