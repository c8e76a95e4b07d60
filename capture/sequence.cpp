// Frame times, counts and song stretches of a fixed-rate sequence, and the start-up and fluid
// replay before its first frame, with the capture tool's progress bar and interrupt.
#include "capture/sequence.h"

#include "capture/interrupt.h"
#include "capture/progress.h"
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

// One replayed frame done: counted, and the replay goes on unless a signal came.
bool afterReplayedFrame(void* progress) {
    if (progress) static_cast<Progress*>(progress)->advance();
    return interruptSignal() == 0;
}

} // namespace

void replayFluidBefore(int t, int fps, Progress* progress) {
    if (interruptSignal() != 0) return;
    driver::replayFluidBefore(t, fps, afterReplayedFrame, progress);
}

} // namespace capture
