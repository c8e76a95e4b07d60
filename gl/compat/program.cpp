// Building one program on the compatibility layer: a separable fragment-only program behind the
// fixed-function vertex stage, its text the shared prelude and then the source. A failed build
// is reported; the run goes on either way.
#include "gl/program.h"

#include "gl/procs.h"
#include "platform/platform.h"
#include "platform/text.h"

// gl/prelude.frag, embedded at build time.
extern const char prelude_frag[];

namespace gl {
namespace {

unsigned compile(const char* source) {
    const char* const texts[] = {prelude_frag, source};
    return CreateShaderProgramv(GL_FRAGMENT_SHADER, 2, texts);
}

// The program's log into `log`, or "(no log)" when the compiler gave none.
void copyLog(unsigned program, char* log, std::size_t logSize) {
    GLsizei length = 0;
    GetProgramInfoLog(program, static_cast<GLsizei>(logSize), &length, log);
    if (length <= 0) copyText(log, logSize, {"(no log)"});
}

} // namespace

unsigned buildProgram(const char* name, const char* source) {
    const unsigned program = compile(source);
    if (!linked(program)) {
        static char log[8192], line[sizeof log + 64];
        copyLog(program, log, sizeof log);
        platform::report(
            platform::joinText(line, {"the ", name, " shader failed to build:\n", log}));
    }
    return program;
}

unsigned tryBuildProgram(const char* source, char* log, std::size_t logSize) {
    const unsigned program = compile(source);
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
