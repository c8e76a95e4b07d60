// The buoyancy, divergence, pressure, gradient and display shaders, each drawn once over crafted
// fields with the inputs the step gives it (its row of the pass table, in a step whose `next`
// textures are index 0): the force of heat and ink, the wall neighbours, the first iteration's
// factor, the gradient's scale, the clamps and the display's identity.
#include "fluid_gl.h"

#include "fluid/pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

namespace {

using fluid::Program;
using fluidtest::Rect;
using fluidtest::Texel;

using fluid::Field;

using Content = std::function<Texel(int x, int y)>;

Content uniform(float r, float g = 0, float b = 0) {
    return [=](int, int) { return Texel{r, g, b, 0}; };
}

// Larger values east of x 960 than west of it.
Content split(float west, float east) {
    return [=](int x, int) { return Texel{x < 960 ? west : east, 0, 0, 0}; };
}

struct Fill {
    Field field;
    Content content;
};

struct PassCase {
    const char* name;
    Program program;
    int pass;
    std::vector<Fill> fills; // over the whole window
    std::vector<Rect> obstacles;
    int x, y;
    std::vector<float> expected; // the target's channels
};

void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

unsigned texture(Field field) {
    return fluid::fieldTexture(field, 0);
}

// The step's row of `program`, drawn once with `Pass` = `pass`.
fluid::PassRow wiring(Program program, int pass) {
    for (fluid::PassRow row : fluid::kStepPasses)
        if (row.program == program) {
            row.pass = pass;
            row.iterations = 1;
            return row;
        }
    ADD_FAILURE() << "no pass of the step runs program " << int(program);
    return {};
}

using FluidPass = fluidtest::FieldTest<PassCase>;

TEST_P(FluidPass, WritesTheRulesValue) {
    const PassCase& c = GetParam();
    for (const Fill& fill : c.fills)
        fluidtest::fill(texture(fill.field), {0, 0, 1920, 1080}, fill.content);
    for (const Rect& obstacle : c.obstacles)
        fluidtest::fillObstacle(obstacle, 255);

    const fluid::PassRow row = wiring(c.program, c.pass);
    fluid::bindFluidFramebuffer();
    fluid::runPass(row, 0, 100);
    const Texel out = fluidtest::texel(texture(row.target), c.x, c.y);
    for (std::size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_TRUE(fluidtest::near(out[i], c.expected[i]))
            << "channel " << i << ": " << out[i] << ", expected " << c.expected[i];
}

const Rect kEastOfMiddle{961, 540, 1, 1};

constexpr int kNone = fluid::kNoPass;

// Name, program, `Pass`; contents of whole fields; obstacles; pixel; expected channels.
// clang-format off
std::vector<PassCase> cases() {
    const Content risingEast = [](int x, int) { return Texel{float(x), 0, 0, 0}; };
    const Content risingNorth = [](int, int y) { return Texel{float(y), 0, 0, 0}; };
    return {
        {"HeatLifts", Program::Buoyancy, kNone,
         {{Field::VelocityNext, uniform(0.5f, 0, 0.01f)}}, {}, 960, 540, {0.5f, 0.04f}},
        {"InkWeighsAgainstHeat", Program::Buoyancy, kNone,
         {{Field::VelocityNext, uniform(0.5f, 0, 0.01f)}, {Field::DyeNext, uniform(1, 1, 1)}}, {},
         960, 540, {0.5f, 0.025f}},
        {"NoHeatNoForce", Program::Buoyancy, kNone,
         {{Field::VelocityNext, uniform(0.5f, 0.25f, 0)}, {Field::DyeNext, uniform(1, 1, 1)}}, {},
         960, 540, {0.5f, 0.25f}},

        {"UniformFlowInside", Program::Divergence, kNone,
         {{Field::BuoyantVelocity, uniform(1)}}, {}, 960, 540, {0}},
        {"WestWallInColumn1", Program::Divergence, kNone,
         {{Field::BuoyantVelocity, uniform(1)}}, {}, 1, 540, {0.004f}},
        {"ObstacleIsAWall", Program::Divergence, kNone,
         {{Field::BuoyantVelocity, uniform(1)}}, {kEastOfMiddle}, 960, 540, {-0.004f}},
        {"TopRowsHaveWalls", Program::Divergence, kNone,
         {{Field::BuoyantVelocity, uniform(0, 1)}}, {}, 960, 1078, {-0.004f}},
        {"BelowTheTopWall", Program::Divergence, kNone,
         {{Field::BuoyantVelocity, uniform(0, 1)}}, {}, 960, 1077, {0}},
        {"DivergenceClampsHigh", Program::Divergence, kNone,
         {{Field::BuoyantVelocity, split(-30000, 30000)}}, {}, 960, 540, {10000}},
        {"DivergenceClampsLow", Program::Divergence, kNone,
         {{Field::BuoyantVelocity, split(30000, -30000)}}, {}, 960, 540, {-10000}},

        {"FirstIterationScales", Program::Pressure, 0,
         {{Field::PressureCarried, uniform(2)}}, {}, 960, 540, {1.7f}},
        {"FirstIterationScalesAtWall", Program::Pressure, 0,
         {{Field::PressureCarried, uniform(2)}}, {}, 0, 540, {1.7f}},
        {"FirstIterationScalesAtObstacle", Program::Pressure, 0,
         {{Field::PressureCarried, uniform(2)}}, {kEastOfMiddle}, 960, 540, {1.7f}},
        {"LaterIterationKeeps", Program::Pressure, 7,
         {{Field::PressureCarried, uniform(2)}}, {}, 960, 540, {2}},
        {"LaterIterationKeepsAtWall", Program::Pressure, 7,
         {{Field::PressureCarried, uniform(2)}}, {}, 0, 540, {2}},
        // Column 1: west is a wall, so (1 + 2)/2; east 3, north and south 2.
        {"WallNeighbourMeetsCentreHalfway", Program::Pressure, 1,
         {{Field::PressureCarried, [](int x, int) { return Texel{float(x + 1), 0, 0, 0}; }}}, {},
         1, 540, {(1.5f + 3 + 2 + 2) / 4}},
        {"DivergenceDrivesPressure", Program::Pressure, 1,
         {{Field::Divergence, uniform(1)}}, {}, 960, 540, {-1.5625f * 0.25f}},
        {"PressureClampsHigh", Program::Pressure, 1,
         {{Field::PressureCarried, uniform(20000)}}, {}, 960, 540, {10000}},
        {"PressureClampsLow", Program::Pressure, 1,
         {{Field::Divergence, uniform(60000)}}, {}, 960, 540, {-10000}},

        {"UniformPressureKeepsVelocity", Program::Gradient, kNone,
         {{Field::BuoyantVelocity, uniform(0.5f, -0.25f)}, {Field::PressureCarried, uniform(3)}}, {},
         960, 540, {0.5f, -0.25f}},
        {"PressureRisingEast", Program::Gradient, kNone,
         {{Field::BuoyantVelocity, uniform(0.5f, -0.25f)}, {Field::PressureCarried, risingEast}}, {},
         960, 540, {0.5f - 1.6f, -0.25f}},
        {"PressureRisingNorth", Program::Gradient, kNone,
         {{Field::BuoyantVelocity, uniform(0.5f, -0.25f)}, {Field::PressureCarried, risingNorth}}, {},
         960, 540, {0.5f, -0.25f - 1.6f}},
        {"GradientIgnoresObstacles", Program::Gradient, kNone,
         {{Field::BuoyantVelocity, uniform(0.5f, -0.25f)}, {Field::PressureCarried, risingEast}},
         {kEastOfMiddle}, 960, 540, {0.5f - 1.6f, -0.25f}},
        // Column 0's west neighbour is its own texel: half the difference of the interior.
        {"GradientAtEdgeReadsOwnTexel", Program::Gradient, kNone,
         {{Field::BuoyantVelocity, uniform(0.5f, -0.25f)}, {Field::PressureCarried, risingEast}}, {},
         0, 540, {0.5f - 0.8f, -0.25f}},
        {"GradientClamps", Program::Gradient, kNone,
         {{Field::BuoyantVelocity, uniform(20000, -20000)}}, {}, 960, 540, {10000, -10000}},
    };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rules, FluidPass, ::testing::ValuesIn(cases()), fluidtest::CaseName());

// Neighbouring texels differ by 1/63 or more, so a shifted, flipped or blurred copy shows. A lookup
// at a texel centre may still take a sliver (about 1/8000 here) of a neighbour, since the
// centre's texture coordinate is rounded to float before the filter weighs the texels.
TEST_F(FluidPass, DisplayReproducesItsInputPixelForPixel) {
    const Content pattern = [](int x, int y) {
        return Texel{float((x * 31 + y * 17) % 64) / 63, float((x * 5 + y * 29) % 32) / 31,
                     float((x * 7 + y * 13) % 256) / 255, 0};
    };
    const fluid::Fields& f = fluid::state().fields;
    fluidtest::fill(f.dyeField[0], {0, 0, 1920, 1080}, pattern);
    fluid::bindFluidFramebuffer();
    fluid::drawFieldPass({f.dyeField[1], Program::Display, {f.dyeField[0]}}, 100);
    const std::vector<float> in = fluidtest::region(f.dyeField[0], {0, 0, 1920, 1080});
    const std::vector<float> out = fluidtest::region(f.dyeField[1], {0, 0, 1920, 1080});
    int differing = 0;
    for (std::size_t i = 0; i < in.size(); ++i)
        differing += i % 4 != 3 && std::fabs(out[i] - in[i]) > 1.0f / 1024;
    EXPECT_EQ(differing, 0);
}

} // namespace
