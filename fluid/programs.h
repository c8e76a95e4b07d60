// The fluid's programs and the wiring of its step, as data. The program table has one row per
// Program: its shader, the samplers it reads (sampler i on texture unit i) and the integer
// uniforms the step sets. The pass table is the step: the passes in order, each naming the
// fields it reads (in the order of its program's samplers) and the field it writes. step()
// runs the pass table as it stands and the tests read it, so what is written here is what
// runs. Both tables are checked when they compile.
#pragma once

#include "gl/program.h"

#include <array>
#include <cstddef>

// The shaders, embedded at build time from the .frag files beside this file.
extern const char display_frag[];
extern const char advection_frag[];
extern const char divergence_frag[];
extern const char pressure_frag[];
extern const char gradient_frag[];
extern const char buoyancy_frag[];

namespace fluid {

enum class Program { Display, Advection, Divergence, Pressure, Gradient, Buoyancy, Count };

// The uniform slot of `Pass` in a row that names it.
inline constexpr std::size_t kPassSlot = 0;

inline constexpr auto kProgramSources = std::to_array<gl::ProgramSource<Program>>({
    {Program::Display, "display", display_frag, {"Color"}},
    {Program::Advection,
     "advection",
     advection_frag,
     {"Velocities", "Data", "Obstacles"},
     {"Pass"}},
    {Program::Divergence, "divergence", divergence_frag, {"Velocity", "Obstacles"}},
    {Program::Pressure,
     "pressure",
     pressure_frag,
     {"Pressure", "Divergence", "Obstacles"},
     {"Pass"}},
    {Program::Gradient, "gradient", gradient_frag, {"Velocity", "Pressure"}},
    {Program::Buoyancy, "buoyancy", buoyancy_frag, {"Data", "Color"}},
});
static_assert(gl::oneRowPerRole(kProgramSources));

// A field as a pass names it. A pair's textures go by their part in the step: Previous holds
// the last step's result, Next is written now. The pressure relaxation starts from the carried
// pressure (the last step's final one) and ping-pongs with the scratch texture.
enum class Field {
    None,
    VelocityPrevious,
    VelocityNext,
    DyePrevious,
    DyeNext,
    BuoyantVelocity,
    PressureCarried,
    PressureScratch,
    Divergence,
    Obstacles,
};

constexpr int kNoPass = -1;
constexpr int kPressureIterations = 40;

// Which channels a pass writes.
enum class Channels { All, VelocityOnly };

struct PassRow {
    Program program;
    Field target;
    std::array<Field, gl::kMaxSamplers> inputs; // the program's samplers' fields, in order
    int pass = kNoPass;                         // `Pass`, when the program has it
    // More than 1: the pass repeats, `Pass` counting up from `pass`, and after each draw the
    // target and the first input swap (a relaxation ping-ponging between two textures).
    int iterations = 1;
    Channels channels = Channels::All;
};

constexpr int kAdvectVelocity = 0; // the advection's `Pass`: velocity and heat
constexpr int kAdvectDye = 1;

// One step of the fluid, in order. Both advections trace with last step's velocity, not the
// one just produced; the gradient subtraction keeps the heat the velocity's advection wrote.
inline constexpr auto kStepPasses = std::to_array<PassRow>({
    {Program::Advection,
     Field::VelocityNext,
     {Field::VelocityPrevious, Field::VelocityPrevious, Field::Obstacles},
     kAdvectVelocity},
    {Program::Advection,
     Field::DyeNext,
     {Field::VelocityPrevious, Field::DyePrevious, Field::Obstacles},
     kAdvectDye},
    {Program::Buoyancy, Field::BuoyantVelocity, {Field::VelocityNext, Field::DyeNext}},
    {Program::Divergence, Field::Divergence, {Field::BuoyantVelocity, Field::Obstacles}},
    {Program::Pressure,
     Field::PressureScratch,
     {Field::PressureCarried, Field::Divergence, Field::Obstacles},
     0,
     kPressureIterations},
    {Program::Gradient,
     Field::VelocityNext,
     {Field::BuoyantVelocity, Field::PressureCarried},
     kNoPass,
     1,
     Channels::VelocityOnly},
});

// True when every pass hands its program one field per sampler, sets `Pass` exactly when the
// program has it, and reads no field it writes.
template <std::size_t N> constexpr bool passesFitPrograms(const std::array<PassRow, N>& passes) {
    for (const PassRow& row : passes) {
        const gl::ProgramSource<Program>& program = kProgramSources[std::size_t(row.program)];
        const std::size_t samplers = gl::nameCount(program.samplers);
        for (std::size_t unit = 0; unit < gl::kMaxSamplers; ++unit)
            if ((row.inputs[unit] != Field::None) != (unit < samplers) ||
                row.inputs[unit] == row.target)
                return false;
        if ((row.pass != kNoPass) != (gl::nameCount(program.uniforms) > kPassSlot)) return false;
        if (row.iterations < 1) return false;
    }
    return true;
}
static_assert(passesFitPrograms(kStepPasses));
// An even count leaves the final pressure in the carried texture, where the gradient reads it.
static_assert(kPressureIterations % 2 == 0);

} // namespace fluid
