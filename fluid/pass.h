// One full-screen fluid pass into a field: the pattern every pass of the step follows, and the
// few GL moves it is made of. A pass renders through the fluid framebuffer, which must be bound
// (bindFluidFramebuffer) with identity matrices; its target must not be one of its inputs. The
// samplers' units and `Pass`'s location are the program table's, bound when it was built.
#pragma once

#include "fluid/fluid.h"

#include <array>
#include <cstdint>

namespace fluid {

struct FieldPass {
    unsigned target; // texture rendered into
    Program program;
    std::array<unsigned, gl::kMaxSamplers> inputs; // on units 0, 1, 2: the program's samplers
    int pass = kNoPass;                            // the shader's `Pass` integer, when it has one
};

// Sets the full viewport and binds the fluid framebuffer.
void bindFluidFramebuffer();

// Attaches `texture` as the fluid framebuffer's only colour target.
void attachTarget(unsigned texture);

void bindOnUnit(int unit, unsigned texture);

// Attach, make the program current, bind the inputs, set `Pass`, send the time channel (green
// and blue 0) and draw.
void drawFieldPass(const FieldPass& pass, std::uint16_t timeChannel);

// The texture of `field` in a step whose pairs' `next` textures have index `pingPongIndex`.
unsigned fieldTexture(Field field, int pingPongIndex);

// Draws a row of the pass table, every iteration of it, with the textures of `pingPongIndex`.
// Leaves the colour mask on.
void runPass(const PassRow& row, int pingPongIndex, std::uint16_t timeChannel);

} // namespace fluid
