// Building one program on the compatibility layer: a separable fragment-only program behind the
// fixed-function vertex stage. A failed build is reported; the run goes on either way.
#include "gl/program.h"

#include "gl/procs.h"
#include "platform/platform.h"
#include "platform/text.h"

#include <initializer_list>

namespace gl {
namespace {

bool linked(unsigned program) {
    GLint status = GL_FALSE;
    GetProgramiv(program, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

// Copies `parts` one after another into `out`, cut to size - 1 bytes and ended with a zero;
// returns the bytes written.
std::size_t copyText(char* out, std::size_t size, std::initializer_list<const char*> parts) {
    std::size_t at = 0;
    for (const char* part : parts)
        for (; *part && at + 1 < size; ++part)
            out[at++] = *part;
    if (size > 0) out[at] = '\0';
    return at;
}

// The program's log into `log`, or "(no log)" when the compiler gave none.
void copyLog(unsigned program, char* log, std::size_t logSize) {
    GLsizei length = 0;
    GetProgramInfoLog(program, static_cast<GLsizei>(logSize), &length, log);
    if (length <= 0) copyText(log, logSize, {"(no log)"});
}

} // namespace

unsigned buildProgram(const char* name, const char* source) {
    const unsigned program = CreateShaderProgramv(GL_FRAGMENT_SHADER, 1, &source);
    if (!linked(program)) {
        static char log[8192], line[sizeof log + 64];
        copyLog(program, log, sizeof log);
        platform::report(
            platform::joinText(line, {"the ", name, " shader failed to build:\n", log}));
    }
    return program;
}

unsigned tryBuildProgram(const char* source, char* log, std::size_t logSize) {
    const unsigned program = CreateShaderProgramv(GL_FRAGMENT_SHADER, 1, &source);
    if (linked(program)) return program;
    copyLog(program, log, logSize);
    DeleteProgram(program);
    return 0;
}

void deleteProgram(unsigned program) {
    DeleteProgram(program);
}

std::size_t nameRow(const char* name, char* log, std::size_t logSize) {
    return copyText(log, logSize, {"the ", name, " shader failed to build:\n"});
}

} // namespace gl
