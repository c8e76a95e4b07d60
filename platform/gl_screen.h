// The GL side of opening a screen, the same for every backend: the check that a fresh context
// can run the intro, and the 1920x1080 framebuffer that stands in for a window of another size
// or for none at all, with the entry points the backends use for it. All need the new context
// current; all stop through fatal() on failure. The code above the seam fetches its own entry
// points (gl/procs.h); these serve the seam alone, before and below it.
#pragma once

#include "platform/platform.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace platform::glscreen {

constexpr int kWidth = kPictureWidth;
constexpr int kHeight = kPictureHeight;

// Stops the process unless the current context has the compatibility profile and separable
// programs (GL 4.1, or GL_ARB_separate_shader_objects on an older GL); for the GL ES layer,
// unless it is GL ES 3.0 or later and renders into half floats (GL_EXT_color_buffer_float).
void requireUsableContext();

// The framebuffer entry points beyond GL 1.1 that the backends call, fetched on first use.
struct Procs {
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;
};
const Procs& procs();

// Makes a framebuffer with a 1920x1080 RGBA8 colour buffer (and, for the GL ES layer, a
// stencil buffer), binds it and returns its name.
unsigned makeStandInFramebuffer();

} // namespace platform::glscreen
