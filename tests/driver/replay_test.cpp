// The fluid replay's length: the frames of the fluid window at a fixed rate that come before a
// timeline value, counted by hand from the window's first value, 2934.
#include "driver/replay.h"

#include <gtest/gtest.h>

namespace {

TEST(FluidReplay, CoversTheWindowUpToTheFrame) {
    EXPECT_EQ(driver::fluidReplayFrames(2000, 60), 0); // before the window
    EXPECT_EQ(driver::fluidReplayFrames(2934, 60), 0); // its first frame needs no history
    EXPECT_EQ(driver::fluidReplayFrames(2935, 60), 1);
    EXPECT_EQ(driver::fluidReplayFrames(3000, 10), 2);   // 2934 and 2967; 3000 is the frame
    EXPECT_EQ(driver::fluidReplayFrames(8332, 60), 972); // 2934 .. 8331
    EXPECT_EQ(driver::fluidReplayFrames(8333, 60), 0);   // after the window
}

} // namespace
