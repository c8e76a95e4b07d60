// The 1920x1080 stand-in for a window of another size: a framebuffer the frame is drawn into,
// scaled onto the window at present() with its shape kept and black bars around it.
// Made once at start-up; nothing here allocates afterwards.
#include "backend.h"
#include "platform/platform.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <algorithm>

namespace platform::sdl {
namespace {

struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;
} gl;

template <typename Proc> void fetch(Proc& proc, const char* name) {
    proc = reinterpret_cast<Proc>(glProc(name));
    if (!proc) fatal("OpenGL lacks framebuffer objects, needed to scale 1920x1080 to the screen");
}

void fetchFramebufferCalls() {
    fetch(gl.genFramebuffers, "glGenFramebuffers");
    fetch(gl.bindFramebuffer, "glBindFramebuffer");
    fetch(gl.genRenderbuffers, "glGenRenderbuffers");
    fetch(gl.bindRenderbuffer, "glBindRenderbuffer");
    fetch(gl.renderbufferStorage, "glRenderbufferStorage");
    fetch(gl.framebufferRenderbuffer, "glFramebufferRenderbuffer");
    fetch(gl.checkFramebufferStatus, "glCheckFramebufferStatus");
    fetch(gl.blitFramebuffer, "glBlitFramebuffer");
}

} // namespace

void makeStandInTarget() {
    if (screen.drawableWidth == kScreenWidth && screen.drawableHeight == kScreenHeight) return;
    fetchFramebufferCalls();
    gl.genRenderbuffers(1, &screen.colorBuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, screen.colorBuffer);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kScreenWidth, kScreenHeight);
    gl.genFramebuffers(1, &screen.framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                               screen.colorBuffer);
    if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        fatal("cannot make a 1920x1080 framebuffer to stand for the screen");
}

void blitStandInToWindow() {
    const float scale = std::min(float(screen.drawableWidth) / kScreenWidth,
                                 float(screen.drawableHeight) / kScreenHeight);
    const int width = int(kScreenWidth * scale + 0.5f);
    const int height = int(kScreenHeight * scale + 0.5f);
    const int left = (screen.drawableWidth - width) / 2;
    const int bottom = (screen.drawableHeight - height) / 2;

    GLfloat clearColor[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, screen.framebuffer);
    gl.blitFramebuffer(0, 0, kScreenWidth, kScreenHeight, left, bottom, left + width,
                       bottom + height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl.bindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
}

} // namespace platform::sdl
