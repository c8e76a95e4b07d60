// A fixed-rate sequence of the intro's frames, shared by every capture mode that draws more than
// one: which timeline value frame k shows, how many frames a stretch holds, the song samples
// under it, and the GL start-up and the fluid's steps that come before a frame.
// The counts are pure arithmetic; the drawing calls need the capture tool's offscreen context.
#pragma once

#include "driver/frame_times.h"
#include "driver/timeline.h"

namespace capture {

class Progress;

inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;
inline constexpr long kSongRate = 44100; // song frames per second

// Frame times and counts are the driver's, and so is the song frame at a timeline value (shared
// with the page's song).
using driver::frameCount;
using driver::frameTime;
using driver::songFrameAt; // 132.3 song frames per unit, rounded to the nearest, halves up

// The stretch of song under a film of `frames` frames at fps starting at t0: from the song frame
// at t0 for as long as the film runs, but never past the end of the timeline.
struct SongStretch {
    long first, end; // song frames, end exclusive
};
SongStretch songStretch(int fps, int t0, long frames);

// Opens the offscreen context and runs the GL half of the intro's start-up; waits for its
// queued work (the obstacle bake) so that the first frame's time measures the frame.
void openGraphics();

// The steps a fresh fluid takes before the frame at t can be drawn: the fluid's steps due by t
// when the frame shows it (driver::fluidStepsDue), else none.
long fluidStepsBefore(int t);

// The fluid brought to the frame at t (driver::catchUpFluid), each step counted on `progress` if
// given, stopping early when an InterruptScope has caught a signal.
void catchUpFluid(int t, Progress* progress = nullptr);

} // namespace capture
