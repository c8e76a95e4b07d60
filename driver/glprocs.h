// The GL entry points that the base GL interface does not export, fetched by name once a context
// is current and kept for the whole run. loadGL() fills all of them but GenFramebuffersEXT,
// which the fluid init fetches itself; a name the context does not offer stops the process.
// The two program queries are fetched too, only to report a shader that fails to build.
#pragma once

#include "driver/gl.h"

namespace gl {

extern PFNGLUNIFORM1IPROC Uniform1i;
extern PFNGLACTIVETEXTUREPROC ActiveTexture;
extern PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
extern PFNGLFRAMEBUFFERTEXTURE2DEXTPROC FramebufferTexture2DEXT;
extern PFNGLUSEPROGRAMPROC UseProgram;
extern PFNGLBINDFRAMEBUFFEREXTPROC BindFramebufferEXT;
extern PFNGLCREATESHADERPROGRAMVPROC CreateShaderProgramv;
extern PFNGLGENFRAMEBUFFERSEXTPROC GenFramebuffersEXT;

// Null where the context lacks them; only used to report a program that failed to build.
extern PFNGLGETPROGRAMIVPROC GetProgramiv;
extern PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog;

// Fetches the entry points in their fixed order. Needs a current context.
void loadGL();

// The address of `name`, or a fatal stop naming it when the context does not offer it.
void* requireProc(const char* name);

} // namespace gl
