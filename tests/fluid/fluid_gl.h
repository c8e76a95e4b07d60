// Shared by the fluid's GL tests: the headless context with the fluid's programs (and the
// lettering for the bake) and its state made, crafted field contents and float read-back of
// single texels.
// Coordinates are window pixels from the bottom-left corner, as the fields use them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fluidtest {

using Texel = std::array<float, 4>;

struct Rect {
    int x, y, w, h;
};

// Opens the context, builds the fluid's and the scenes' programs and runs fluid::init() on the
// first call, leaving the GL state as init() left it; later calls bind the test screen again.
void openFluidGL();

// Writes `value` (RGBA floats) into a rectangle of a float field.
void fill(unsigned texture, Rect rect, Texel value);
void fill(unsigned texture, Rect rect, const std::function<Texel(int x, int y)>& value);

// Writes the 8-bit red value `red` (green and blue 0) into a rectangle of the obstacle field.
void fillObstacle(Rect rect, int red);

// Every field back to zero, the obstacle field too, as after creation.
void zeroFields();

// One texel of a texture, RGBA floats (missing channels as GL reads them: 0, alpha 1).
Texel texel(unsigned texture, int x, int y);

// A rectangle of a texture, RGBA floats, rows bottom first.
std::vector<float> region(unsigned texture, Rect rect);

// The eight textures of every field but the obstacle field.
std::array<unsigned, 8> floatFields();

// How many red, green and blue values of an RGBA read-back are not zero.
int nonZero(const std::vector<float>& rgba);

// The colour of the bottom band's dye at a frame counter, for the band's factor of one channel.
float bandColour(std::uint32_t frameCounter, float factor);

// |actual - expected| within what half floats and the filter's fixed-point weights allow.
bool near(float actual, float expected);

// A table of cases drawn over the fields, which start each case at zero.
template <class Case> class FieldTest : public ::testing::TestWithParam<Case> {
  protected:
    static void SetUpTestSuite() { openFluidGL(); }
    void SetUp() override { zeroFields(); }
};

// Names a parameterised case by its `name` member.
struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

} // namespace fluidtest
