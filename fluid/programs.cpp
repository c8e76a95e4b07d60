// The fluid's program table: its shaders, embedded at build time from the .frag files beside this
// file.
#include "fluid/fluid.h"
#include "gl/program.h"

extern const char display_frag[];
extern const char advection_frag[];
extern const char divergence_frag[];
extern const char pressure_frag[];
extern const char gradient_frag[];
extern const char buoyancy_frag[];

namespace fluid {
namespace {

constexpr auto kSources = std::to_array<gl::ProgramSource<Program>>({
    {Program::Display, "display", display_frag},
    {Program::Advection, "advection", advection_frag},
    {Program::Divergence, "divergence", divergence_frag},
    {Program::Pressure, "pressure", pressure_frag},
    {Program::Gradient, "gradient", gradient_frag},
    {Program::Buoyancy, "buoyancy", buoyancy_frag},
});
static_assert(gl::oneRowPerRole(kSources));

} // namespace

const gl::ProgramSources<Program>& programSources() {
    return kSources;
}

void buildPrograms() {
    gl::buildPrograms(kSources);
}

} // namespace fluid
