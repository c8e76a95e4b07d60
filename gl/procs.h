// The GL entry points that the base GL interface does not export, for everything above the
// platform seam: one table, fetched by name once a context is current and kept for the run.
// A name the context does not offer stops the process with one line naming it, instead of a
// crash in the first frame that would call it. Main thread only.
// The GL ES layer links every entry point directly; there the table's names stand for the ES
// functions, which drop the suffix of the extensions the compatibility GL takes them from.
#pragma once

#include "gl/gl.h"

// Each row: the pointer type and the name without its "gl" prefix. The first seven are the
// start-up's own and are fetched first, in this order: what the frame calls, then the program
// builder.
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
    X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)                                                     \
    X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)                                                           \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)

// Entry points a program may do without: the timer queries, which the studio times its passes
// with where the driver has them. Fetched by loadOptional(), null where the context lacks them;
// the intro neither fetches nor calls them.
#define TARVAXEN_GL_OPTIONAL_PROCS(X)                                                              \
    X(PFNGLGENQUERIESPROC, GenQueries)                                                             \
    X(PFNGLBEGINQUERYPROC, BeginQuery)                                                             \
    X(PFNGLENDQUERYPROC, EndQuery)                                                                 \
    X(PFNGLGETQUERYOBJECTUI64VPROC, GetQueryObjectui64v)

#if TARVAXEN_GLES

namespace gl {

inline constexpr auto& Uniform1i = ::glUniform1i;
inline constexpr auto& ActiveTexture = ::glActiveTexture;
inline constexpr auto& GetUniformLocation = ::glGetUniformLocation;
inline constexpr auto& FramebufferTexture2DEXT = ::glFramebufferTexture2D;
inline constexpr auto& UseProgram = ::glUseProgram;
inline constexpr auto& BindFramebufferEXT = ::glBindFramebuffer;
inline constexpr auto& GetProgramiv = ::glGetProgramiv;
inline constexpr auto& GetProgramInfoLog = ::glGetProgramInfoLog;
inline constexpr auto& GenFramebuffersEXT = ::glGenFramebuffers;
inline constexpr auto& DeleteFramebuffersEXT = ::glDeleteFramebuffers;
inline constexpr auto& CheckFramebufferStatusEXT = ::glCheckFramebufferStatus;
inline constexpr auto& GenBuffers = ::glGenBuffers;
inline constexpr auto& DeleteBuffers = ::glDeleteBuffers;
inline constexpr auto& BindBuffer = ::glBindBuffer;
inline constexpr auto& BufferData = ::glBufferData;
inline constexpr auto& MapBufferRange = ::glMapBufferRange;
inline constexpr auto& UnmapBuffer = ::glUnmapBuffer;
inline constexpr auto& DeleteProgram = ::glDeleteProgram;

// Nothing to fetch; kept so start-up reads the same on both layers.
inline void load() {}

} // namespace gl

#else

namespace gl {

#define TARVAXEN_GL_DECLARE(type, name) extern type name;
TARVAXEN_GL_PROCS(TARVAXEN_GL_DECLARE)
TARVAXEN_GL_OPTIONAL_PROCS(TARVAXEN_GL_DECLARE)
#undef TARVAXEN_GL_DECLARE

// Fetches every entry point of the table in its order. Needs a current context.
void load();

// Fetches the optional entry points; true when the context offers all of them.
bool loadOptional();

} // namespace gl

#endif
