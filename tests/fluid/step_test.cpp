// The fluid step's bookkeeping: the ping-pong of the pairs from the zero fields on, the final
// pressure in pressure[0] and read by the gradient, the heat kept through the masked gradient
// pass, the display of dye plus lettering, the state left behind, and the reset that makes the
// next step the first again.
#include "fluid_gl.h"

#include "fluid/fluid.h"
#include "fluid/pass.h"
#include "gl/procs.h"
#include "platform/platform.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using fluidtest::Texel;

// A pixel of the bottom band, away from the discs.
constexpr int kBandX = 1000, kBandY = 10;

void expectBandDye(const Texel& dye, std::uint32_t frameCounter) {
    using fluidtest::bandColour;
    EXPECT_TRUE(fluidtest::near(dye[0], bandColour(frameCounter, 1.6f))) << dye[0];
    EXPECT_TRUE(fluidtest::near(dye[1], bandColour(frameCounter, 1.0f))) << dye[1];
    EXPECT_TRUE(fluidtest::near(dye[2], bandColour(frameCounter, 0.7f))) << dye[2];
}

const fluid::Counters& counters() {
    return fluid::state().counters;
}

// Every test starts from the state just after init.
class FluidStep : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { fluidtest::openFluidGL(); }
    void SetUp() override { fluid::reset(); }
};

TEST_F(FluidStep, FirstStepsPingPongFromTheZeroFields) {
    const fluid::Fields& f = fluid::state().fields;
    ASSERT_EQ(counters().frameCounter, 0u);

    fluid::step();
    EXPECT_EQ(counters().frameCounter, 1u);
    EXPECT_EQ(counters().pingPongIndex, 1);
    EXPECT_EQ(fluidtest::texel(f.velocityField[0], kBandX, kBandY)[2], 0.0f);
    EXPECT_EQ(fluidtest::texel(f.dyeField[0], kBandX, kBandY)[0], 0.0f);
    EXPECT_TRUE(fluidtest::near(fluidtest::texel(f.velocityField[1], kBandX, kBandY)[2], 0.00999f));
    expectBandDye(fluidtest::texel(f.dyeField[1], kBandX, kBandY), 1);

    fluid::step();
    EXPECT_EQ(counters().frameCounter, 2u);
    EXPECT_EQ(counters().pingPongIndex, 0);
    EXPECT_TRUE(fluidtest::near(fluidtest::texel(f.velocityField[0], kBandX, kBandY)[2], 0.00999f));
    expectBandDye(fluidtest::texel(f.dyeField[0], kBandX, kBandY), 2);
    expectBandDye(fluidtest::texel(f.dyeField[1], kBandX, kBandY), 1);
}

// The band's heat lifts rows 1-19, so the flow diverges at the band's top edge and the pressure
// there is not zero. pressure[0] must be one more relaxation of pressure[1], and the velocity
// the gradient of pressure[0] taken from the buoyant velocity, with the heat left alone.
TEST_F(FluidStep, FinalPressureLandsInPressure0AndFeedsTheGradient) {
    fluid::step();
    const fluid::Fields& f = fluid::state().fields;
    const unsigned velocity = f.velocityField[counters().pingPongIndex];
    const int x = kBandX, y = 20;

    const auto pressure = [&](int dx, int dy) {
        return fluidtest::texel(f.pressureField[0], x + dx, y + dy)[0];
    };
    ASSERT_NE(pressure(0, 0), 0.0f);
    const Texel buoyant = fluidtest::texel(f.buoyantVelocityField, x, y);
    const Texel out = fluidtest::texel(velocity, x, y);
    EXPECT_TRUE(fluidtest::near(out[0], buoyant[0] - 0.8f * (pressure(1, 0) - pressure(-1, 0))));
    EXPECT_TRUE(fluidtest::near(out[1], buoyant[1] - 0.8f * (pressure(0, 1) - pressure(0, -1))));
    EXPECT_TRUE(fluidtest::near(fluidtest::texel(velocity, x, 19)[2], 0.00999f));

    // One more iteration from pressure[1] into scratch space reproduces pressure[0].
    fluid::bindFluidFramebuffer();
    fluid::drawFieldPass({f.buoyantVelocityField,
                          fluid::Program::Pressure,
                          {f.pressureField[1], f.divergenceField, f.obstacleField},
                          fluid::kPressureIterations - 1},
                         0);
    for (int dy = -2; dy <= 2; ++dy)
        EXPECT_EQ(fluidtest::texel(f.buoyantVelocityField, x, y + dy)[0], pressure(0, dy)) << dy;
}

// The lettering is added to the dye on screen, saturating; the band shows its dye.
TEST_F(FluidStep, ScreenShowsTheDyeWithTheLetteringAdded) {
    fluid::step();
    fluid::display();
    const fluid::Fields& f = fluid::state().fields;
    const unsigned dye = f.dyeField[counters().pingPongIndex];
    const std::vector<float> row = fluidtest::region(f.obstacleField, {0, 540, 1920, 1});
    int letterX = 0;
    while (letterX < 1920 && row[letterX * 4] == 0.0f)
        ++letterX;
    ASSERT_LT(letterX, 1920);

    const struct { int x, y; } probes[] = {{letterX, 540}, {letterX + 5, 540}, {kBandX, kBandY}};
    for (const auto& p : probes) {
        const Texel d = fluidtest::texel(dye, p.x, p.y);
        const Texel o = fluidtest::texel(f.obstacleField, p.x, p.y);
        testgl::ensureContext(); // binds the window's framebuffer for reading
        const auto screen = testgl::pixelAt(p.x, p.y);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(screen[i], 255 * std::min(1.0f, d[i] + o[i]), 1.0)
                << "channel " << i << " at " << p.x << ", " << p.y;
    }
}

// The step alone draws nothing on the window and hands it back for the display.
TEST_F(FluidStep, StepAloneLeavesTheWindowUntouchedAndBound) {
    testgl::clearTo(10, 20, 30);
    fluid::step();
    GLint framebuffer = -1, program = -1;
    GLboolean mask[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(framebuffer, GLint(platform::screenFramebuffer()));
    EXPECT_EQ(program, 0);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    for (const auto& [x, y] : {std::pair{0, 0}, {kBandX, kBandY}, {960, 540}, {1919, 1079}})
        EXPECT_EQ(testgl::pixelAt(x, y), (std::array<std::uint8_t, 3>{10, 20, 30}));
}

// A step and its display, as a frame draws them.
TEST_F(FluidStep, LeavesTheSharedStateAsItFoundIt) {
    fluid::step();
    fluid::display();
    GLint framebuffer = -1, program = -1, activeTexture = 0, source = 0, destination = 0;
    GLint viewport[4] = {};
    GLboolean mask[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);

    EXPECT_EQ(framebuffer, GLint(platform::screenFramebuffer()));
    EXPECT_EQ(program, 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(source, GL_ONE);
    EXPECT_EQ(destination, GL_ONE);
    EXPECT_EQ(activeTexture, GL_TEXTURE0);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 1920);
    EXPECT_EQ(viewport[3], 1080);
}

// Counts the lookups of uniforms by name while it lives, on the compatibility layer's entry point.
class LookupCounter {
  public:
    LookupCounter() : real_(gl::GetUniformLocation) {
        realLookup() = real_;
        count() = 0;
        gl::GetUniformLocation = counting;
    }
    ~LookupCounter() { gl::GetUniformLocation = real_; }
    int lookups() const { return count(); }

  private:
    static PFNGLGETUNIFORMLOCATIONPROC& realLookup() {
        static PFNGLGETUNIFORMLOCATIONPROC real = nullptr;
        return real;
    }
    static int& count() {
        static int lookups = 0;
        return lookups;
    }
    static GLint APIENTRY counting(GLuint program, const GLchar* name) {
        ++count();
        return realLookup()(program, name);
    }
    PFNGLGETUNIFORMLOCATIONPROC real_;
};

// The samplers' units and `Pass`'s location were bound when the programs were built.
TEST_F(FluidStep, AStepAndItsDisplayLookNoUniformUpByName) {
    const LookupCounter counter;
    fluid::step();
    fluid::display();
    EXPECT_EQ(counter.lookups(), 0);
}

// After steps have filled every field, a reset zeroes them and the counters, so the next step
// writes exactly what a first step writes.
TEST_F(FluidStep, ResetMakesTheNextStepTheFirstAgain) {
    const fluid::Fields& f = fluid::state().fields;
    const fluidtest::Rect all{0, 0, 1920, 1080};
    fluid::step();
    const std::vector<float> firstVelocity = fluidtest::region(f.velocityField[1], all);
    const std::vector<float> firstDye = fluidtest::region(f.dyeField[1], all);
    fluid::step();
    const unsigned obstacles = f.obstacleField;
    const std::vector<float> lettering = fluidtest::region(obstacles, all);

    fluid::reset();
    EXPECT_EQ(counters().frameCounter, 0u);
    EXPECT_EQ(counters().pingPongIndex, 0);
    for (unsigned texture : fluidtest::floatFields())
        EXPECT_EQ(fluidtest::nonZero(fluidtest::region(texture, all)), 0) << texture;
    EXPECT_TRUE(fluidtest::region(obstacles, all) == lettering); // the bake is kept

    fluid::step();
    EXPECT_TRUE(fluidtest::region(f.velocityField[1], all) == firstVelocity);
    EXPECT_TRUE(fluidtest::region(f.dyeField[1], all) == firstDye);
}

} // namespace
