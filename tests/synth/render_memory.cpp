// The tests drive the channel renderer and the song's renders directly: the render's memory is
// made once, before any test runs, as the programs make it at start-up.
#include "synth/synth.h"

#include <gtest/gtest.h>

namespace {

class RenderMemory : public testing::Environment {
    void SetUp() override {
        ASSERT_TRUE(synth::reserveMemory()) << "not enough memory for the song";
    }
};

testing::Environment* const kRenderMemory = testing::AddGlobalTestEnvironment(new RenderMemory);

} // namespace
