// One frame of the intro as a function of the timeline value: clear, walk the scene windows,
// draw what they select. Shared by the intro's main loop and the capture tool; the caller
// presents or reads back. The fluid is its only state: a frame in the fluid's window takes the
// steps that came due by t, at most kMostStepsPerFrame (fluid_cursor.h). Allocates nothing.
#pragma once

namespace driver {

// The groups of draws a frame is made of, as a tool that times them sees them.
enum class PassGroup { FluidStep, FluidDisplay, ScenePass, Captions, Count };

// Told before and after each group a frame draws, in drawing order (a group may come twice).
struct PassObserver {
    void (*begin)(PassGroup group, void* context);
    void (*end)(PassGroup group, void* context);
    void* context;
};

// Draws the frame at timeline value t into platform::screenFramebuffer(), telling `observer`
// (when given) where each group of draws begins and ends. The intro passes none.
void drawFrame(int t, const PassObserver* observer = nullptr);

} // namespace driver
