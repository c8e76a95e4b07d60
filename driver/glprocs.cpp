// The GL loader: fetches the entry points of glprocs.h through the platform seam.
// A missing entry point would crash the first frame that calls it, so it stops the process
// at once with one line naming it instead.
#include "driver/glprocs.h"

#include "platform/platform.h"
#include "platform/text.h"

namespace gl {

PFNGLUNIFORM1IPROC Uniform1i;
PFNGLACTIVETEXTUREPROC ActiveTexture;
PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
PFNGLFRAMEBUFFERTEXTURE2DEXTPROC FramebufferTexture2DEXT;
PFNGLUSEPROGRAMPROC UseProgram;
PFNGLBINDFRAMEBUFFEREXTPROC BindFramebufferEXT;
PFNGLCREATESHADERPROGRAMVPROC CreateShaderProgramv;
PFNGLGENFRAMEBUFFERSEXTPROC GenFramebuffersEXT;
PFNGLGETPROGRAMIVPROC GetProgramiv;
PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog;

void* requireProc(const char* name) {
    void* proc = platform::glProc(name);
    char line[160];
    if (!proc)
        platform::fatal(
            platform::joinText(line, {"tarvaxen: the GL context does not offer ", name}));
    return proc;
}

namespace {

// Casts a fetched address to the pointer type of the variable it is stored in.
template <typename Proc> void fetch(Proc& proc, const char* name) {
    proc = reinterpret_cast<Proc>(requireProc(name));
}

} // namespace

void loadGL() {
    fetch(Uniform1i, "glUniform1i");
    fetch(ActiveTexture, "glActiveTexture");
    fetch(GetUniformLocation, "glGetUniformLocation");
    fetch(FramebufferTexture2DEXT, "glFramebufferTexture2DEXT");
    fetch(UseProgram, "glUseProgram");
    fetch(BindFramebufferEXT, "glBindFramebufferEXT");
    fetch(CreateShaderProgramv, "glCreateShaderProgramv");
    GetProgramiv = reinterpret_cast<PFNGLGETPROGRAMIVPROC>(platform::glProc("glGetProgramiv"));
    GetProgramInfoLog =
        reinterpret_cast<PFNGLGETPROGRAMINFOLOGPROC>(platform::glProc("glGetProgramInfoLog"));
}

} // namespace gl
