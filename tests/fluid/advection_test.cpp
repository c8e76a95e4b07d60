// The advection and injection shader drawn once over crafted fields: decay, the three-lookup
// back trace and its bilinear source, the solid border and its byte rule, the open top row, the
// obstacle rule at the source, the emitter discs and the bottom band.
#include "fluid_gl.h"

#include "fluid/pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

namespace {

using fluidtest::bandColour;
using fluidtest::Rect;
using fluidtest::Texel;

enum class Field { Velocity, Dye };

struct Fill {
    Field field;
    Rect rect;
    Texel value;
};

struct Obstacle {
    Rect rect;
    int red; // 8-bit value
};

struct AdvectionCase {
    const char* name;
    int pass; // 0: velocity and heat, 1: dye
    std::uint16_t frameCounter;
    std::vector<Fill> fills; // into last step's fields
    std::vector<Obstacle> obstacles;
    int x, y;
    std::array<float, 3> expected;
};

void PrintTo(const AdvectionCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr Rect kMiddle{860, 440, 200, 200};
constexpr Rect kEverywhere{0, 0, 1920, 1080};

float rn(float a) {
    const float t = a * 79.82f * std::sin(a * 80.492996f);
    return t - std::floor(t);
}

float borderHeat(int redByte) {
    const float b = redByte / 255.0f;
    return redByte % 3 == 2 ? -0.01f + 0.02f * rn(b) : 0.0f;
}

// Draws the step's advection of `pass` (its row of the pass table) in a step whose `next`
// textures are index 1: with pass 0 into velocity[1] from velocity[0], with pass 1 into dye[1]
// from dye[0] traced by velocity[0]; returns the pixel.
Texel advect(int pass, std::uint16_t frameCounter, int x, int y) {
    const fluid::PassRow& row = fluid::kStepPasses[pass == fluid::kAdvectVelocity ? 0 : 1];
    EXPECT_EQ(row.program, fluid::Program::Advection);
    EXPECT_EQ(row.pass, pass);
    fluid::bindFluidFramebuffer();
    fluid::runPass(row, 1, frameCounter);
    return fluidtest::texel(fluid::fieldTexture(row.target, 1), x, y);
}

using Advection = fluidtest::FieldTest<AdvectionCase>;

TEST_P(Advection, WritesTheRulesValue) {
    const AdvectionCase& c = GetParam();
    const fluid::Fields& f = fluid::state().fields;
    for (const Fill& fill : c.fills)
        fluidtest::fill(fill.field == Field::Velocity ? f.velocityField[0] : f.dyeField[0],
                        fill.rect, fill.value);
    for (const Obstacle& o : c.obstacles)
        fluidtest::fillObstacle(o.rect, o.red);

    const Texel out = advect(c.pass, c.frameCounter, c.x, c.y);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(fluidtest::near(out[i], c.expected[i]))
            << "channel " << i << ": " << out[i] << ", expected " << c.expected[i];
}

// Name, pass, frame counter; fills of last step's fields; obstacles; pixel; expected RGB.
// clang-format off
std::vector<AdvectionCase> cases() {
    return {
        {"StillDyeDecays", 1, 100,
         {{Field::Dye, kMiddle, {0.5f, 0.25f, 1, 0}}}, {},
         960, 540, {0.997f * 0.5f, 0.997f * 0.25f, 0.997f}},
        {"UniformFlowDecaysVelocityAndHeat", 0, 100,
         {{Field::Velocity, kMiddle, {0.25f, -0.5f, 0.5f, 0}}}, {},
         960, 540, {0.9902f * 0.25f, 0.9902f * -0.5f, 0.9902f * 0.5f}},
        // Half a pixel back between a lit and a dark column: the source is their mean.
        {"SourceBetweenTexelsIsBilinear", 1, 100,
         {{Field::Velocity, kMiddle, {0.125f, 0, 0, 0}},
          {Field::Dye, {860, 440, 100, 200}, {1, 1, 1, 0}}}, {},
         960, 540, {0.997f * 0.5f, 0.997f * 0.5f, 0.997f * 0.5f}},
        // u1 = 1 at x 1000 sends the second lookup to x 996 (u2 = 0.5), which sends the third
        // to x 999 (u3 = 2): the source is x 992, not 996.
        {"ThreeLookupBackTrace", 1, 100,
         {{Field::Velocity, {1000, 530, 1, 20}, {1, 0, 0, 0}},
          {Field::Velocity, {996, 530, 1, 20}, {0.5f, 0, 0, 0}},
          {Field::Velocity, {999, 530, 1, 20}, {2, 0, 0, 0}},
          {Field::Dye, {992, 530, 1, 20}, {1, 0.5f, 0.25f, 0}}}, {},
         1000, 540, {0.997f, 0.997f * 0.5f, 0.997f * 0.25f}},
        // A trace leaving through the top reads the top row's own texels: the row is open.
        {"TopRowIsOpenAndClampsTheTrace", 1, 100,
         {{Field::Velocity, {860, 1040, 200, 40}, {0, -1, 0, 0}},
          {Field::Dye, {860, 1040, 200, 40}, {0.5f, 0.5f, 0.5f, 0}}}, {},
         960, 1079, {0.997f * 0.5f, 0.997f * 0.5f, 0.997f * 0.5f}},
        {"DyeAtObstacleSourceDriftsToWhite", 1, 100,
         {{Field::Velocity, kMiddle, {1, 0, 0.5f, 0}},
          {Field::Dye, kMiddle, {0.2f, 0.2f, 0.2f, 0}},
          {Field::Dye, {960, 540, 1, 1}, {0.5f, 0, 1, 0}}}, {{{955, 539, 3, 3}, 255}},
         960, 540, {0.024f + 0.976f * 0.5f, 0.024f, 0.024f + 0.976f}},
        {"VelocityAtObstacleSourceDropsTo7Point6Percent", 0, 100,
         {{Field::Velocity, kMiddle, {1, 0, 0.5f, 0}}}, {{{955, 539, 3, 3}, 1}},
         960, 540, {0.076f, 0, 0.076f * 0.5f}},
        // The disc of cell 6 is centred near x 928.8 at frame 230, 927.6 at 229.
        {"EmittersOffAtFrame229Heat", 0, 229, {}, {}, 928, 30, {0, 0, 0}},
        {"EmittersOffAtFrame229Dye", 1, 229, {}, {}, 928, 30, {0, 0, 0}},
        {"EmittersOnAtFrame230Heat", 0, 230, {}, {}, 928, 30, {0, 0, 0.006f}},
        {"EmittersOnAtFrame230Dye", 1, 230, {}, {}, 928, 30, {0.3732f, 0.3732f, 0.3732f}},
        {"BandOverridesDiscInRow17Heat", 0, 230,
         {{Field::Velocity, {900, 0, 60, 40}, {0.25f, 0.125f, 0.7f, 0}}}, {},
         928, 17, {0.9902f * 0.25f, 0.9902f * 0.125f, 0.00999f}},
        {"BandOverridesDiscInRow17Dye", 1, 230,
         {{Field::Dye, {900, 0, 60, 40}, {1, 1, 1, 0}}}, {},
         928, 17, {0, 0, 0}},
        {"BandColouredAtFrame16", 1, 16, {}, {},
         960, 10, {bandColour(16, 1.6f), bandColour(16, 1.0f), bandColour(16, 0.7f)}},
        {"BandBlackAtFrame17", 1, 17, {{Field::Dye, kEverywhere, {1, 1, 1, 0}}}, {},
         960, 10, {0, 0, 0}},
        // Solid pixels ignore whatever the fields held.
        {"SolidBorderDyeIsBlack", 1, 100,
         {{Field::Velocity, {0, 500, 20, 40}, {3, 3, 3, 0}},
          {Field::Dye, {0, 500, 20, 40}, {1, 1, 1, 0}}}, {{{0, 540, 1, 1}, 2}},
         0, 540, {0, 0, 0}},
        {"RightColumnIsSolid", 0, 100,
         {{Field::Velocity, {1900, 500, 20, 40}, {3, 3, 3, 0}}}, {{{1919, 540, 1, 1}, 5}},
         1919, 540, {0, 0, borderHeat(5)}},
        {"BottomRowIsSolid", 0, 100,
         {{Field::Velocity, {900, 0, 60, 10}, {3, 3, 3, 0}}}, {{{960, 0, 1, 1}, 8}},
         960, 0, {0, 0, borderHeat(8)}},
    };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rules, Advection, ::testing::ValuesIn(cases()), fluidtest::CaseName());

// Every red byte at once, one per row of the left column: only the bytes that leave 2 when
// divided by 3 give the border heat, whatever the velocity field held there.
TEST_F(Advection, BorderHeatFollowsTheRedByte) {
    const fluid::Fields& f = fluid::state().fields;
    fluidtest::fill(f.velocityField[0], {0, 0, 20, 256}, {3, 3, 3, 0});
    for (int red = 0; red < 256; ++red)
        fluidtest::fillObstacle({0, red, 1, 1}, red);
    advect(0, 100, 0, 0);
    const std::vector<float> rgba = fluidtest::region(f.velocityField[1], {0, 0, 1, 256});
    for (int red = 0; red < 256; ++red) {
        EXPECT_EQ(rgba[red * 4 + 0], 0.0f) << red;
        EXPECT_EQ(rgba[red * 4 + 1], 0.0f) << red;
        EXPECT_TRUE(fluidtest::near(rgba[red * 4 + 2], borderHeat(red)))
            << "byte " << red << ": " << rgba[red * 4 + 2] << ", expected " << borderHeat(red);
    }
}

// With the discs swung 80 pixels (s above 65) every disc lies past its cell's left edge.
TEST_F(Advection, NoEmitterPixelWhenSwungPast65) {
    const fluid::Fields& f = fluid::state().fields;
    auto heatedPixels = [&](std::uint16_t frameCounter) {
        advect(0, frameCounter, 0, 0);
        const std::vector<float> rgba = fluidtest::region(f.velocityField[1], {0, 20, 1920, 30});
        int count = 0;
        for (std::size_t i = 2; i < rgba.size(); i += 4)
            count += rgba[i] != 0.0f;
        return count;
    };
    EXPECT_GT(heatedPixels(230), 0);
    EXPECT_EQ(heatedPixels(515), 0);
}

} // namespace
