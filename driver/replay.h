// The fluid's history before a frame drawn out of order: the fluid is the one state a frame
// carries over, so a still or a film that starts inside its window must first run the steps the
// intro would have run by then. Shared by the capture tool and the page's stills, which replay
// at a fixed frame rate: frame k of a sequence from t0 shows floor(k * 1000 / (3 * fps)) units
// after t0, so a sequence never drifts from the timeline however long it runs.
// The counts are pure arithmetic; the replay draws, so it needs the GL start-up done.
#pragma once

namespace driver {

// Timeline value of frame k of a sequence that starts at t0 and runs at fps.
int frameTime(long k, int fps, int t0);

// Frames of a sequence from t0 to t1 inclusive at fps: those whose timeline value is <= t1.
long frameCount(int fps, int t0, int t1);

// Frames a replay of the fluid window at fps draws before timeline value t (0 outside it).
long fluidReplayFrames(int t, int fps);

// Resets the fluid and draws the frames of the fluid window that come before t at fps, from the
// window's start, so that the fluid has run as many steps as it would have by t. After each
// frame calls afterFrame(context) when given, and stops early when it returns false.
void replayFluidBefore(int t, int fps, bool (*afterFrame)(void* context) = nullptr,
                       void* context = nullptr);

} // namespace driver
