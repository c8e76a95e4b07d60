// The GL side of opening a screen, the same for every backend: the check that a fresh context
// can run the intro, and the 1920x1080 framebuffer that stands in for a window of another size
// or for none at all. Both need the new context current; both stop through fatal() on failure.
#pragma once

namespace platform::glscreen {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Stops the process unless the current context has the compatibility profile and separable
// programs (GL 4.1, or GL_ARB_separate_shader_objects on an older GL).
void requireUsableContext();

// Makes a framebuffer with a 1920x1080 RGBA8 colour buffer, binds it and returns its name.
unsigned makeStandInFramebuffer();

} // namespace platform::glscreen
