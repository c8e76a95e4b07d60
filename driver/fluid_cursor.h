// The fluid's place in the show. The fluid advances kFluidStepsPerSecond steps a second of show
// time, whatever the frame rate: the steps done by timeline value t are fluidStepsDue(t), a
// function of t alone, so a still, a film at any rate and the intro on any display show the
// fluid as the show has it at t. A frame drawn in real time takes the steps that came due since
// the last one, at most kMostStepsPerFrame; a program drawing offline brings the fluid to the
// frame's due count first (catchUpFluid), so that its frame takes none.
// The count of steps taken is the fluid's own counter; a fluid ahead of the count asked for
// starts again from its reset (later, from the nearest saved state). Main thread only, with the
// GL start-up done.
#pragma once

namespace driver {

inline constexpr int kFluidStepsPerSecond = 60;

// A frame drawn in real time takes at most this many steps. A display at 15 Hz still takes
// every step due (60 / 15); a machine slower than that lets the fluid fall behind the show and
// catch up as it can, rather than spend longer on each frame than the last.
inline constexpr long kMostStepsPerFrame = 4;

// Steps taken by timeline value t: step n is due at the n-th frame of a 60 fps run from t = 0
// (frame k at floor(k * 1000 / 180)) that lies within the fluid's window. 0 before the window
// and the window's whole count after it.
long fluidStepsDue(int t);

// Steps taken since the fluid's last reset.
long fluidStepsDone();

// The steps a frame drawn in real time takes when `due` are due and `done` taken: those missing,
// at most kMostStepsPerFrame, none when the fluid is level or ahead.
long stepsThisFrame(long due, long done);

// One step.
void stepFluid();

// One move of the fluid towards `steps`, for a caller that shows progress between moves: back to
// its start when it is ahead, else one step. False when it already stands at `steps`.
bool stepFluidToward(long steps);

// Brings the fluid to `steps` steps: from where it stands when behind, from its start when
// ahead. Calls afterStep(context) after each step when given and stops early, returning false,
// when that returns false. True once the fluid stands at `steps`.
bool bringFluidTo(long steps, bool (*afterStep)(void* context) = nullptr, void* context = nullptr);

// For a frame drawn offline at t: the fluid brought to fluidStepsDue(t) (bringFluidTo) when
// the frame shows it; nothing elsewhere. False when afterStep stopped it.
bool catchUpFluid(int t, bool (*afterStep)(void* context) = nullptr, void* context = nullptr);

// True when the frame at t shows the fluid.
bool fluidShownAt(int t);

// The steps of a frame at t drawn in real time: from the start when the fluid is ahead of t (a
// jump back), then stepsThisFrame(fluidStepsDue(t), fluidStepsDone()).
void stepFluidForFrame(int t);

} // namespace driver
