// Frame times of a fixed-rate sequence: frame k of a sequence from t0 at fps shows
// floor(k * 1000 / (3 * fps)) units after t0, so a sequence never drifts from the timeline
// however long it runs. Pure arithmetic, shared by the capture tool, the fluid's step count
// (fluid_cursor.h) and the page.
#pragma once

namespace driver {

// Timeline value of frame k of a sequence that starts at t0 and runs at fps.
int frameTime(long k, int fps, int t0);

// Frames of a sequence from t0 to t1 inclusive at fps: those whose timeline value is <= t1.
long frameCount(int fps, int t0, int t1);

} // namespace driver
