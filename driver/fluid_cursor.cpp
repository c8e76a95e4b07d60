// The fluid's step count against the timeline, and the one place that steps it.
#include "driver/fluid_cursor.h"

#include "driver/frame_times.h"
#include "driver/timeline.h"
#include "fluid/fluid.h"

#include <algorithm>

namespace driver {
namespace {

// The fluid at a step count at or before `steps`, for a fluid that is ahead of it: its reset,
// the only state kept so far.
void startBefore(long /*steps*/) {
    fluid::reset();
}

} // namespace

bool fluidShownAt(int t) {
    const GlobalWindow window = globalWindow(Scene::Fluid);
    return window.first <= t && t <= window.last;
}

long fluidStepsDue(int t) {
    const GlobalWindow window = globalWindow(Scene::Fluid);
    if (t < window.first) return 0;
    const int until = std::min(t, window.last);
    return frameCount(kFluidStepsPerSecond, 0, until) -
           frameCount(kFluidStepsPerSecond, 0, window.first - 1);
}

long fluidStepsDone() {
    return static_cast<long>(fluid::state().counters.frameCounter);
}

long stepsThisFrame(long due, long done) {
    return std::clamp(due - done, 0L, kMostStepsPerFrame);
}

void stepFluid() {
    fluid::step();
}

bool stepFluidToward(long steps) {
    const long done = fluidStepsDone();
    if (done > steps) startBefore(steps);
    if (done < steps) stepFluid();
    return done != steps;
}

bool bringFluidTo(long steps, bool (*afterStep)(void* context), void* context) {
    if (fluidStepsDone() > steps) startBefore(steps);
    while (fluidStepsDone() < steps) {
        stepFluid();
        if (afterStep && !afterStep(context)) return fluidStepsDone() == steps;
    }
    return true;
}

bool catchUpFluid(int t, bool (*afterStep)(void* context), void* context) {
    return !fluidShownAt(t) || bringFluidTo(fluidStepsDue(t), afterStep, context);
}

void stepFluidForFrame(int t) {
    const long due = fluidStepsDue(t);
    if (fluidStepsDone() > due) startBefore(due);
    for (long k = stepsThisFrame(due, fluidStepsDone()); k > 0; --k)
        stepFluid();
}

} // namespace driver
