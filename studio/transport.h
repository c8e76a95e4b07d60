// The studio's transport as data and arithmetic: where the show stands, whether it plays, the
// scene window it loops, and what each transport command does to them. No GL and no clock: the
// session turns the clock into t while playing and draws what the transport says.
#pragma once

#include "driver/timeline.h"

namespace studio {

inline constexpr int kSecondUnits = 333; // one second of the timeline, to the unit
inline constexpr int kFarUnits = 10 * kSecondUnits;
inline constexpr int kStepFps = 60; // `,` and `.` step one frame of a run at this rate
inline constexpr int kLastUnit = driver::kTimelineEndUnits; // the black frame the show ends on

enum class Command {
    PlayPause,
    Back, // 1 s
    Forward,
    BackFar, // 10 s
    ForwardFar,
    PreviousScene,
    NextScene,
    Home,
    FrameBack,
    FrameForward,
    Loop,
};

struct Transport {
    int t = 0;
    bool playing = false;
    bool looping = false;
    driver::GlobalWindow loop{0, -1}; // the window looped while `looping`
};

// The transport after `command`. Times stay within 0 .. kLastUnit; frame steps only move a
// paused transport; Loop loops the scene window shown at t (the last row drawn there), or turns
// looping off, and does nothing in the gaps between windows.
Transport apply(Transport transport, Command command);

// The start of the last scene window starting before t (0 when none does), and of the first
// starting after it (t itself when none does).
int previousSceneStart(int t);
int nextSceneStart(int t);

// The frames of a 60 fps run lie on the grid of the fluid's replay: frame k at the fluid
// window's start + floor(k * 1000 / 180), k of either sign. The grid time after t and before it,
// so that a step forward from a replayed fluid frame is one fluid step.
int frameAfter(int t);
int frameBefore(int t);

// Where a playing transport that was at `from` stands when the clock says `to`: looping, a run
// that leaves the loop's window at its end starts it again; and the show stops at its end.
// Returns the new transport; `restarted` tells that it jumped back (the sound starts again).
Transport advance(Transport transport, int to, bool& restarted);

} // namespace studio
