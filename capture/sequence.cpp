// Frame times, counts and song stretches of a fixed-rate sequence, and the start-up and fluid
// replay before its first frame. Frame k shows floor(k * 1000 / (3 * fps)) units after t0, so a
// sequence never drifts from the timeline however long it runs.
#include "capture/sequence.h"

#include "capture/interrupt.h"
#include "capture/progress.h"
#include "driver/frame.h"
#include "driver/startup.h"
#include "driver/timeline.h"
#include "fluid/fluid.h"
#include "platform/platform.h"

#include <algorithm>

namespace capture {

int frameTime(long k, int fps, int t0) {
    return static_cast<int>(k * 1000 / (3L * fps)) + t0;
}

long frameCount(int fps, int t0, int t1) {
    if (t1 < t0) return 0;
    // Frame k lies within the stretch while k * 1000 < (t1 - t0 + 1) * 3 * fps.
    return ((static_cast<long>(t1 - t0) + 1) * 3L * fps + 999) / 1000;
}

long songFrameAt(int t) {
    return (static_cast<long>(t) * 1323 + 5) / 10;
}

SongStretch songStretch(int fps, int t0, long frames) {
    const long first = songFrameAt(t0);
    const long filmLength = (frames * kSongRate + fps / 2) / fps;
    return {first, std::min(first + filmLength, songFrameAt(driver::kTimelineEndUnits))};
}

long fluidReplayFrames(int t, int fps) {
    const driver::GlobalWindow fluid = driver::globalWindow(driver::Scene::Fluid);
    if (t <= fluid.first || t > fluid.last) return 0;
    return frameCount(fps, fluid.first, t - 1);
}

void openGraphics() {
    platform::openOffscreen();
    driver::startGraphics();
}

void replayFluidBefore(int t, int fps, Progress* progress) {
    const int start = driver::globalWindow(driver::Scene::Fluid).first;
    const long frames = fluidReplayFrames(t, fps);
    fluid::reset(); // the replay is the scene from its first step, whatever was drawn before
    for (long k = 0; k < frames && interruptSignal() == 0; ++k) {
        driver::drawFrame(frameTime(k, fps, start));
        if (progress) progress->advance();
    }
}

} // namespace capture
