// The one place entry points are fetched for the code above the platform seam.
#include "gl/procs.h"

#include "platform/platform.h"

#include <cstdio>

namespace gl {

#define TARVAXEN_GL_DEFINE(type, name) type name = nullptr;
TARVAXEN_GL_PROCS(TARVAXEN_GL_DEFINE)
#undef TARVAXEN_GL_DEFINE

namespace {

void* require(const char* name) {
    void* proc = platform::glProc(name);
    if (!proc) {
        char line[160];
        std::snprintf(line, sizeof line, "tarvaxen: the GL context does not offer %s", name);
        platform::fatal(line);
    }
    return proc;
}

} // namespace

void load() {
#define TARVAXEN_GL_FETCH(type, name) name = reinterpret_cast<type>(require("gl" #name));
    TARVAXEN_GL_PROCS(TARVAXEN_GL_FETCH)
#undef TARVAXEN_GL_FETCH
}

} // namespace gl
