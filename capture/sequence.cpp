// Frame times, counts and song stretches of a fixed-rate sequence, and the start-up and the
// fluid's steps before a frame, with the capture tool's progress bar and interrupt.
#include "capture/sequence.h"

#include "capture/interrupt.h"
#include "capture/progress.h"
#include "driver/fluid_cursor.h"
#include "driver/startup.h"
#include "driver/timeline.h"
#include "platform/platform.h"

#include <algorithm>

namespace capture {

SongStretch songStretch(int fps, int t0, long frames) {
    const long first = songFrameAt(t0);
    const long filmLength = (frames * kSongRate + fps / 2) / fps;
    return {first, std::min(first + filmLength, songFrameAt(driver::kTimelineEndUnits))};
}

void openGraphics() {
    platform::openOffscreen();
    driver::startGraphics();
}

namespace {

// One step done: counted, and the steps go on unless a signal came.
bool afterStep(void* progress) {
    if (progress) static_cast<Progress*>(progress)->advance();
    return interruptSignal() == 0;
}

} // namespace

long fluidStepsBefore(int t) {
    return driver::fluidShownAt(t) ? driver::fluidStepsDue(t) : 0;
}

void catchUpFluid(int t, Progress* progress) {
    if (interruptSignal() != 0) return;
    driver::catchUpFluid(t, afterStep, progress);
}

} // namespace capture
