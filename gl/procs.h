// The GL entry points that the base GL interface does not export, for everything above the
// platform seam: one table, fetched by name once a context is current and kept for the run.
// A name the context does not offer stops the process with one line naming it, instead of a
// crash in the first frame that would call it. Main thread only.
#pragma once

#include "gl/gl.h"

// Each row: the pointer type and the name without its "gl" prefix. The first seven are fetched
// in the order the intro's loader has always used.
#define TARVAXEN_GL_PROCS(X)                                                                       \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                               \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                             \
    X(PFNGLFRAMEBUFFERTEXTURE2DEXTPROC, FramebufferTexture2DEXT)                                   \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                             \
    X(PFNGLBINDFRAMEBUFFEREXTPROC, BindFramebufferEXT)                                             \
    X(PFNGLCREATESHADERPROGRAMVPROC, CreateShaderProgramv)                                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                         \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                               \
    X(PFNGLGENFRAMEBUFFERSEXTPROC, GenFramebuffersEXT)                                             \
    X(PFNGLDELETEFRAMEBUFFERSEXTPROC, DeleteFramebuffersEXT)                                       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC, CheckFramebufferStatusEXT)                               \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                       \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                             \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                             \
    X(PFNGLMAPBUFFERPROC, MapBuffer)                                                               \
    X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)

namespace gl {

#define TARVAXEN_GL_DECLARE(type, name) extern type name;
TARVAXEN_GL_PROCS(TARVAXEN_GL_DECLARE)
#undef TARVAXEN_GL_DECLARE

// Fetches every entry point of the table in its order. Needs a current context.
void load();

} // namespace gl
