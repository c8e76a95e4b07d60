// The full-screen pass pattern shared by every pass of the fluid step.
#include "fluid/pass.h"

#include "gl/draw.h"
#include "gl/procs.h"
#include "gl/program.h"

namespace fluid {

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

void setUniform(unsigned program, const char* name, int value) {
    gl::Uniform1i(gl::GetUniformLocation(program, name), value);
}

void drawFieldPass(const FieldPass& pass, std::uint16_t timeChannel) {
    attachTarget(pass.target);
    const unsigned program = gl::program(pass.program);
    gl::UseProgram(program);
    for (int unit = 0; unit < 3; ++unit)
        if (pass.units[unit].sampler) bindOnUnit(unit, pass.units[unit].texture);
    for (int unit = 0; unit < 3; ++unit)
        if (pass.units[unit].sampler) setUniform(program, pass.units[unit].sampler, unit);
    if (pass.pass != kNoPass) setUniform(program, "Pass", pass.pass);
    gl::setTimeChannel(timeChannel);
    gl::drawFullScreen();
}

} // namespace fluid
