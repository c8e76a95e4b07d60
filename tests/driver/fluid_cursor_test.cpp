// The fluid's step count as arithmetic: the steps due by a timeline value, read off the frames of
// a 60 fps run from t = 0 by hand (frame k at floor(k * 50 / 9): 528 at 2933, 529 at 2938, 530 at
// 2944, 531 at 2950, 540 at 3000, 630 at 3500, 1499 at 8327, 1500 at 8333), and the steps a frame
// takes on a machine too slow to keep up. Frame times of a fixed-rate sequence are tested by the
// capture tool's sequence test.
#include "driver/fluid_cursor.h"

#include <gtest/gtest.h>

namespace {

TEST(FluidCursor, StepsDueFollowTheFramesOfA60FpsRunInsideTheWindow) {
    const struct {
        int t;
        long due;
    } cases[] = {
        {0, 0},      {2000, 0},   {2933, 0}, // before the window, whose first value is 2934
        {2934, 0},   {2937, 0},              // frame 528 at 2933 lies before it
        {2938, 1},   {2943, 1},   {2944, 2},    {2949, 2},   {2950, 3},
        {3000, 12},  {3500, 102}, {8326, 970},  {8327, 971}, // frame 1499, the window's last
        {8332, 971}, {8333, 971}, {28883, 971}, // the window's last value, and after it
    };
    for (const auto& c : cases)
        EXPECT_EQ(driver::fluidStepsDue(c.t), c.due) << "t = " << c.t;
}

TEST(FluidCursor, AFrameTakesTheStepsMissingUpToTheCap) {
    const struct {
        long due, done, steps;
    } cases[] = {
        {1, 0, 1},     {3, 1, 2},     {4, 0, 4}, {12, 0, 4}, // at most four
        {5, 5, 0},     {2, 5, 0},     {0, 0, 0},             // level or ahead: none
        {971, 966, 4}, {971, 969, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(driver::stepsThisFrame(c.due, c.done), c.steps) << c.due << " " << c.done;
}

// A machine drawing a frame every tenth of a second from t 3000 (10 fps: six steps come due a
// frame) takes four a frame and falls behind; once its frames come at 60 fps again it takes
// four until it has caught up, then one a frame.
TEST(FluidCursor, ASlowMachineFallsBehindAndCatchesUpAtTheCap) {
    const struct {
        int t;
        long due, doneBefore, steps;
    } frames[] = {
        {3000, 12, 0, 4},  {3033, 18, 4, 4},  {3066, 24, 8, 4},  {3100, 30, 12, 4},
        {3105, 31, 16, 4}, {3111, 32, 20, 4}, {3116, 33, 24, 4}, {3122, 34, 28, 4},
        {3127, 35, 32, 3}, {3133, 36, 35, 1}, {3138, 37, 36, 1},
    };
    long done = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE(f.t);
        EXPECT_EQ(driver::fluidStepsDue(f.t), f.due);
        EXPECT_EQ(done, f.doneBefore);
        const long steps = driver::stepsThisFrame(driver::fluidStepsDue(f.t), done);
        EXPECT_EQ(steps, f.steps);
        done += steps;
    }
}

} // namespace
