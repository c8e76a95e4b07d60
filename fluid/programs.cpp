// The fluid's program table (fluid/programs.h) as the rest of the intro asks for it.
#include "fluid/fluid.h"
#include "gl/program.h"

namespace fluid {

const gl::ProgramSources<Program>& programSources() {
    return kProgramSources;
}

void buildPrograms() {
    gl::buildPrograms(kProgramSources);
}

} // namespace fluid
