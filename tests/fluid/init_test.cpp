// The fluid init: every field zero after creation, the lettering baked into the obstacle field
// with clear borders, the state the bake leaves behind, and the stop when the framebuffer cannot
// render into a field.
#include "fluid_gl.h"

#include "fluid/fields.h"
#include "fluid/fluid.h"
#include "gl/gl.h"
#include "gl/program.h"
#include "platform/platform.h"
#include "scenes/scenes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fluidtest::nonZero;
using fluidtest::Rect;

struct AfterInit {
    GLint program = -1;
    GLint framebuffer = -1;
};

class FluidInit : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fluidtest::openFluidGL(); // its first call ends with fluid::init()
        glGetIntegerv(GL_CURRENT_PROGRAM, &afterInit.program);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &afterInit.framebuffer);
    }
    static AfterInit afterInit;
};

AfterInit FluidInit::afterInit;

TEST_F(FluidInit, LeavesTheLetteringProgramAndTheWindowBound) {
    EXPECT_EQ(afterInit.program, GLint(gl::program(scenes::Program::Lettering)));
    EXPECT_NE(afterInit.program, 0);
    EXPECT_EQ(afterInit.framebuffer, GLint(platform::screenFramebuffer()));
}

TEST_F(FluidInit, EveryFloatFieldStartsAtZero) {
    for (unsigned texture : fluidtest::floatFields())
        EXPECT_EQ(nonZero(fluidtest::region(texture, {0, 0, 1920, 1080})), 0) << texture;
}

TEST_F(FluidInit, LetteringIsBakedInsideClearBorders) {
    const unsigned obstacles = fluid::state().fields.obstacleField;
    const Rect borders[] = {
        {0, 0, 1920, 1}, {0, 1079, 1920, 1}, {0, 0, 1, 1080}, {1919, 0, 1, 1080}};
    for (const Rect& border : borders)
        EXPECT_EQ(nonZero(fluidtest::region(obstacles, border)), 0);
    EXPECT_GT(nonZero(fluidtest::region(obstacles, {0, 0, 1920, 1080})), 10000);
}

// The check runs on the status the GL gives for each field; a refusal must stop the run with a
// line naming the field rather than let the fluid draw garbage.
struct StatusCase {
    GLenum status;
    const char* pattern; // of the line on stderr
};

TEST(FluidFramebufferCheck, StopsWithTheFieldAndStatusUnlessComplete) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");              // the child opens no GL context
    fluid::requireComplete(GL_FRAMEBUFFER_COMPLETE, "velocity"); // returns
    const StatusCase refusals[] = {
        {GL_FRAMEBUFFER_UNSUPPORTED_EXT, "render into the fluid's velocity field .*0x8CDD"},
        {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT,
         "render into the fluid's velocity field .*0x8CD6"},
        {0, "render into the fluid's velocity field .*0x0000"}, // the query itself failed
    };
    for (const StatusCase& c : refusals)
        EXPECT_EXIT(fluid::requireComplete(c.status, "velocity"), testing::ExitedWithCode(1),
                    c.pattern);
}

} // namespace
