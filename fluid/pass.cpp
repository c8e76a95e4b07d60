// The full-screen pass pattern shared by every pass of the fluid step, and the pass table's
// fields and rows turned into textures and draws.
#include "fluid/pass.h"

#include "gl/draw.h"
#include "gl/procs.h"
#include "gl/program.h"

#include <iterator>
#include <utility>

namespace fluid {

// The viewport is set along with the framebuffer so that a full-screen draw covers exactly the
// picture-sized field, one fragment per texel.
void bindFluidFramebuffer() {
    glViewport(0, 0, kFieldWidthPixels, kFieldHeightPixels);
    gl::BindFramebufferEXT(GL_FRAMEBUFFER, state().fluidFramebuffer);
}

void attachTarget(unsigned texture) {
    gl::FramebufferTexture2DEXT(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
}

void bindOnUnit(int unit, unsigned texture) {
    gl::ActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void drawFieldPass(const FieldPass& pass, std::uint16_t timeChannel) {
    attachTarget(pass.target);
    gl::UseProgram(gl::program(pass.program));
    // Only as many units as the program's row names samplers get bound; for example, Gradient has
    // 2, so units 0 and 1.
    const std::size_t samplers = gl::nameCount(kProgramSources[std::size_t(pass.program)].samplers);
    for (std::size_t unit = 0; unit < samplers; ++unit)
        bindOnUnit(int(unit), pass.inputs[unit]);
    // The pass table's checks ensure `pass` is set exactly when the program has a `Pass` uniform.
    if (pass.pass != kNoPass)
        gl::Uniform1i(gl::uniformLocation(pass.program, kPassSlot), pass.pass);
    // This must come after UseProgram, because the time channel goes to the current program.
    gl::setTimeChannel(timeChannel);
    gl::drawFullScreen();
}

unsigned fieldTexture(Field field, int pingPongIndex) {
    const Fields& f = state().fields;
    // With index 1, VelocityNext is velocityField[1] and VelocityPrevious is velocityField[0]; the
    // next step's index 0 swaps them, so this step's result becomes Previous.
    const int next = pingPongIndex, previous = 1 - pingPongIndex;
    const unsigned textures[] = {0, // in the order of Field
                                 f.velocityField[previous],
                                 f.velocityField[next],
                                 f.dyeField[previous],
                                 f.dyeField[next],
                                 f.buoyantVelocityField,
                                 f.pressureField[0],
                                 f.pressureField[1],
                                 f.divergenceField,
                                 f.obstacleField};
    // Adding a Field without a row here fails to compile, as long as Obstacles stays last.
    static_assert(std::size(textures) == std::size_t(Field::Obstacles) + 1);
    return textures[std::size_t(field)];
}

void runPass(const PassRow& row, int pingPongIndex, std::uint16_t timeChannel) {
    FieldPass pass{fieldTexture(row.target, pingPongIndex), row.program, {}, row.pass};
    for (std::size_t unit = 0; unit < pass.inputs.size(); ++unit)
        pass.inputs[unit] = fieldTexture(row.inputs[unit], pingPongIndex);
    // Masking blue and alpha keeps the heat that the velocity advection wrote in blue.
    if (row.channels == Channels::VelocityOnly) glColorMask(GL_TRUE, GL_TRUE, GL_FALSE, GL_FALSE);
    for (int i = 0; i < row.iterations; ++i) {
        drawFieldPass(pass, timeChannel);
        // For the pressure row, draw 1 reads Carried and writes Scratch, and the swap reverses
        // them; after 40 draws, the last write lands in Carried, with `Pass` counting 0 to 39.
        std::swap(pass.target, pass.inputs[0]);
        if (pass.pass != kNoPass) ++pass.pass;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

} // namespace fluid
