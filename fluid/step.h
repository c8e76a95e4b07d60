// The fluid step: advects velocity and heat, advects dye (both injecting heat and dye), adds
// buoyancy, projects the velocity (divergence, 40 pressure relaxations, gradient subtraction)
// and draws the dye on the window with the lettering added on top: 47 full-screen draws.
// Its clock is its own frame counter, one step per call. Leaves the window's framebuffer bound,
// no program current, blending off, colour mask on, texture unit 0 active, the full viewport.
#pragma once

#include <cstdint>

namespace fluid {

constexpr int kPressureIterations = 40;

struct StepCounters {
    std::uint32_t frameCounter = 0; // steps taken; the low 16 bits are the time channel
    int pingPongIndex = 0;          // which texture of each pair the step writes
};

// The counters as the last step left them.
const StepCounters& stepCounters();

} // namespace fluid
