// The one place entry points are fetched for the code above the platform seam.
#include "gl/procs.h"

#if !TARVAXEN_GLES

#include "platform/platform.h"
#include "platform/text.h"

namespace gl {

// Defines one pointer per row of both tables, null until load() or loadOptional() fills it in.
#define TARVAXEN_GL_DEFINE(type, name) type name = nullptr;
TARVAXEN_GL_PROCS(TARVAXEN_GL_DEFINE)
TARVAXEN_GL_OPTIONAL_PROCS(TARVAXEN_GL_DEFINE)
#undef TARVAXEN_GL_DEFINE

namespace {

// Looks `name` up through the platform and ends the process with a line naming it when the context
// lacks it, so load() never leaves a required pointer null.
void* require(const char* name) {
    void* proc = platform::glProc(name);
    char line[160];
    if (!proc) platform::fatal(platform::joinText(line, {"the GL context does not offer ", name}));
    return proc;
}

} // namespace

void load() {
// Stringizing adds the prefix, so the row Uniform1i is fetched as "glUniform1i". Rows are fetched
// in table order, so the first missing name is the one reported.
#define TARVAXEN_GL_FETCH(type, name) name = reinterpret_cast<type>(require("gl" #name));
    TARVAXEN_GL_PROCS(TARVAXEN_GL_FETCH)
#undef TARVAXEN_GL_FETCH
}

bool loadOptional() {
    bool all = true;
// Unlike load(), a missing entry point is not fatal. Its pointer stays null and the result turns
// false, but every later row is still fetched.
#define TARVAXEN_GL_FETCH_OPTIONAL(type, name)                                                     \
    name = reinterpret_cast<type>(platform::glProc("gl" #name));                                   \
    all = all && name != nullptr;
    TARVAXEN_GL_OPTIONAL_PROCS(TARVAXEN_GL_FETCH_OPTIONAL)
#undef TARVAXEN_GL_FETCH_OPTIONAL
    return all;
}

} // namespace gl

#endif
