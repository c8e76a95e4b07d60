// One full-screen fluid pass into a field: the pattern every pass of the step follows, and the
// few GL moves it is made of. A pass renders through the fluid framebuffer, which must be bound
// (bindFluidFramebuffer) with identity matrices; its target must not be one of its inputs.
#pragma once

#include "fluid/fluid.h"

#include <array>
#include <cstdint>

namespace fluid {

// A texture handed to a shader on a texture unit, under the shader's sampler name.
struct Input {
    const char* sampler = nullptr; // null: the unit is not used
    unsigned texture = 0;
};

constexpr int kNoPass = -1;

struct FieldPass {
    unsigned target; // texture rendered into
    Program program;
    std::array<Input, 3> units; // units 0, 1, 2
    int pass = kNoPass;         // the shader's `Pass` integer, when it has one
};

// Sets the full viewport and binds the fluid framebuffer.
void bindFluidFramebuffer();

// Attaches `texture` as the fluid framebuffer's only colour target.
void attachTarget(unsigned texture);

void bindOnUnit(int unit, unsigned texture);
void setUniform(unsigned program, const char* name, int value);

// Attach, make the program current, bind the inputs and set their samplers, set `Pass`, send
// the time channel (green and blue 0) and draw.
void drawFieldPass(const FieldPass& pass, std::uint16_t timeChannel);

} // namespace fluid
