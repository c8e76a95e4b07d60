// The fluid init: every field zero after creation, the lettering baked into the obstacle field
// with clear borders, and the state the bake leaves behind.
#include "fluid_gl.h"

#include "driver/glprocs.h"
#include "driver/programs.h"
#include "fluid/fields.h"
#include "fluid/fluid.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fluidtest::Rect;

struct AfterInit {
    GLint program = -1;
    GLint framebuffer = -1;
};

class FluidInit : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fluidtest::openFluidGL();
        fluid::init();
        glGetIntegerv(GL_CURRENT_PROGRAM, &afterInit.program);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &afterInit.framebuffer);
    }
    static AfterInit afterInit;
};

AfterInit FluidInit::afterInit;

int nonZero(const std::vector<float>& rgba) {
    int count = 0;
    for (std::size_t i = 0; i < rgba.size(); ++i)
        count += i % 4 != 3 && rgba[i] != 0.0f;
    return count;
}

TEST_F(FluidInit, LeavesTheLetteringProgramAndTheWindowBound) {
    EXPECT_EQ(afterInit.program, GLint(driver::program(driver::Role::Lettering)));
    EXPECT_NE(afterInit.program, 0);
    EXPECT_EQ(afterInit.framebuffer, GLint(platform::screenFramebuffer()));
}

TEST_F(FluidInit, EveryFloatFieldStartsAtZero) {
    const fluid::Fields& f = fluid::fields();
    const unsigned zeroed[] = {f.velocityField[0], f.velocityField[1],     f.dyeField[0],
                               f.dyeField[1],      f.buoyantVelocityField, f.pressureField[0],
                               f.pressureField[1], f.divergenceField};
    for (unsigned texture : zeroed)
        EXPECT_EQ(nonZero(fluidtest::region(texture, {0, 0, 1920, 1080})), 0) << texture;
}

TEST_F(FluidInit, LetteringIsBakedInsideClearBorders) {
    const unsigned obstacles = fluid::fields().obstacleField;
    const Rect borders[] = {
        {0, 0, 1920, 1}, {0, 1079, 1920, 1}, {0, 0, 1, 1080}, {1919, 0, 1, 1080}};
    for (const Rect& border : borders)
        EXPECT_EQ(nonZero(fluidtest::region(obstacles, border)), 0);
    EXPECT_GT(nonZero(fluidtest::region(obstacles, {0, 0, 1920, 1080})), 10000);
}

} // namespace
