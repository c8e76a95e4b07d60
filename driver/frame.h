// One frame of the intro as a function of the timeline value: clear, walk the scene windows,
// draw what they select. Shared by the intro's main loop and the capture tool; the caller
// presents or reads back. The fluid step is its only state. Allocates nothing.
#pragma once

namespace driver {

// Draws the frame at timeline value t into platform::screenFramebuffer().
void drawFrame(int t);

} // namespace driver
