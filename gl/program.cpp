// Building one program and reporting a failed build; the run goes on either way.
#include "gl/program.h"

#include "gl/procs.h"

#include <cstdio>

namespace gl {

unsigned buildProgram(const char* name, const char* source) {
    const unsigned program = CreateShaderProgramv(GL_FRAGMENT_SHADER, 1, &source);
    GLint linked = GL_FALSE;
    GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        static char log[8192];
        GLsizei length = 0;
        GetProgramInfoLog(program, sizeof log, &length, log);
        std::fprintf(stderr, "tarvaxen: the %s shader failed to build:\n%s\n", name,
                     length > 0 ? log : "(no log)");
    }
    return program;
}

} // namespace gl
