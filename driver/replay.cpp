// Frame times and counts of a fixed-rate sequence and the fluid replay before its first frame.
#include "driver/replay.h"

#include "driver/frame.h"
#include "driver/timeline.h"
#include "fluid/fluid.h"

namespace driver {

int frameTime(long k, int fps, int t0) {
    return static_cast<int>(k * 1000 / (3L * fps)) + t0;
}

long frameCount(int fps, int t0, int t1) {
    if (t1 < t0) return 0;
    // Frame k lies within the stretch while k * 1000 < (t1 - t0 + 1) * 3 * fps.
    return ((static_cast<long>(t1 - t0) + 1) * 3L * fps + 999) / 1000;
}

long fluidReplayFrames(int t, int fps) {
    const GlobalWindow fluid = globalWindow(Scene::Fluid);
    if (t <= fluid.first || t > fluid.last) return 0;
    return frameCount(fps, fluid.first, t - 1);
}

void replayFluidBefore(int t, int fps, bool (*afterFrame)(void* context), void* context) {
    const int start = globalWindow(Scene::Fluid).first;
    const long frames = fluidReplayFrames(t, fps);
    fluid::reset(); // the replay is the scene from its first step, whatever was drawn before
    for (long k = 0; k < frames; ++k) {
        drawFrame(frameTime(k, fps, start));
        if (afterFrame && !afterFrame(context)) return;
    }
}

} // namespace driver
