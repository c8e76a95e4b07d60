// Context check and stand-in framebuffer shared by the backends; GL entry points beyond 1.1
// come through glProc().
#include "gl_screen.h"

#include "platform/platform.h"
#include "platform/text.h"

#include <cstring>

namespace platform::glscreen {
namespace {

bool hasExtension(const char* name) {
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)); at += length) {
        const bool starts = at == list || at[-1] == ' ';
        if (starts && (at[length] == ' ' || at[length] == '\0')) return true;
    }
    return false;
}

// "major.minor..." as major * 10 + minor; what does not start with digits counts as 0.
int versionLevel(const char* version) {
    int major = 0, minor = 0;
    for (; *version >= '0' && *version <= '9'; ++version)
        major = major * 10 + (*version - '0');
    if (*version == '.')
        for (++version; *version >= '0' && *version <= '9'; ++version)
            minor = minor * 10 + (*version - '0');
    return major * 10 + minor;
}

template <typename Proc> Proc fetch(const char* name) {
    const auto proc = reinterpret_cast<Proc>(glProc(name));
    if (!proc) fatal("OpenGL lacks framebuffer objects, needed for a 1920x1080 stand-in screen");
    return proc;
}

} // namespace

#if TARVAXEN_GLES

// The GL ES layer needs GL ES 3.0 and half-float fields it can render into: without them the
// fluid would draw garbage, or its first pass would fail.
void requireUsableContext() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) fatal("no OpenGL ES context could be made current");
    constexpr const char kPrefix[] = "OpenGL ES ";
    const bool es = std::strncmp(version, kPrefix, sizeof kPrefix - 1) == 0;
    char line[512];
    if (!es || versionLevel(version + sizeof kPrefix - 1) < 30)
        fatal(joinText(line, {"the GL context (", version, ") is not OpenGL ES 3.0 or later"}));
    if (!hasExtension("GL_EXT_color_buffer_float"))
        fatal(joinText(line, {"OpenGL ES ", version,
                              " cannot render into half floats (no GL_EXT_color_buffer_float)"}));
}

#else

// The intro binds separable fragment programs behind the fixed-function vertex stage and
// draws with display lists and the current colour: without both it would crash.
void requireUsableContext() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) fatal("no OpenGL context could be made current");
    const int level = versionLevel(version);
    char line[512];
    if (level < 41 && !hasExtension("GL_ARB_separate_shader_objects"))
        fatal(joinText(line, {"OpenGL ", version,
                              " is too old: needs 4.1 or GL_ARB_separate_shader_objects"}));
    GLint profile = GL_CONTEXT_COMPATIBILITY_PROFILE_BIT;
    if (level >= 32) glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    const bool compatible = level >= 32 ? (profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) != 0
                                        : level < 31 || hasExtension("GL_ARB_compatibility");
    if (!compatible) fatal(joinText(line, {"OpenGL ", version, " has no compatibility profile"}));
}

#endif

const Procs& procs() {
    static const Procs fetched = {
        fetch<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers"),
        fetch<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer"),
        fetch<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage"),
        fetch<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers"),
        fetch<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer"),
        fetch<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer"),
        fetch<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus"),
        fetch<PFNGLBLITFRAMEBUFFERPROC>("glBlitFramebuffer"),
    };
    return fetched;
}

unsigned makeStandInFramebuffer() {
    const Procs& gl = procs();
    GLuint colour = 0, framebuffer = 0;
    gl.genRenderbuffers(1, &colour);
    gl.bindRenderbuffer(GL_RENDERBUFFER, colour);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    gl.genFramebuffers(1, &framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
#if TARVAXEN_GLES
    // The GL ES layer fills caption glyphs through the stencil buffer.
    GLuint stencil = 0;
    gl.genRenderbuffers(1, &stencil);
    gl.bindRenderbuffer(GL_RENDERBUFFER, stencil);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               stencil);
#endif
    if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        fatal("cannot make a 1920x1080 framebuffer to stand for the screen");
    return framebuffer;
}

} // namespace platform::glscreen
