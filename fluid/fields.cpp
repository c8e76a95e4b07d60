// Creation of the fluid's fields and framebuffer, and the one-time bake of the lettering into
// the obstacle field. Everything made here lives until the process ends.
#include "fluid/fields.h"

#include "driver/glprocs.h"
#include "driver/programs.h"
#include "fluid/fluid.h"
#include "platform/platform.h"

#include <cstring>

namespace fluid {
namespace {

Fields theFields;

// The data of every upload: four floats per texel is the largest layout, the others read a
// leading part.
unsigned char zeroBuffer[kFieldWidthPixels * kFieldHeightPixels * 16];

void createFluidFramebuffer() {
    gl::GenFramebuffersEXT =
        reinterpret_cast<PFNGLGENFRAMEBUFFERSEXTPROC>(platform::glProc("glGenFramebuffersEXT"));
    if (!gl::GenFramebuffersEXT)
        platform::fatal("The GL context offers no framebuffer objects (glGenFramebuffersEXT).");
    gl::GenFramebuffersEXT(1, &theFields.fluidFramebuffer);
}

void nameTextures() {
    glGenTextures(2, theFields.velocityField);
    glGenTextures(2, theFields.dyeField);
    glGenTextures(1, &theFields.buoyantVelocityField);
    glGenTextures(2, theFields.pressureField);
    glGenTextures(1, &theFields.divergenceField);
    glGenTextures(1, &theFields.obstacleField);
}

void defineTextures() {
    defineField(theFields.velocityField[0], kVelocityFormat);
    defineField(theFields.velocityField[1], kVelocityFormat);
    defineField(theFields.dyeField[0], kDyeFormat);
    defineField(theFields.dyeField[1], kDyeFormat);
    defineField(theFields.pressureField[0], kPressureFormat);
    defineField(theFields.pressureField[1], kPressureFormat);
    defineField(theFields.buoyantVelocityField, kBuoyantVelocityFormat);
    defineField(theFields.divergenceField, kDivergenceFormat);
    defineField(theFields.obstacleField, kObstacleFormat);
}

} // namespace

const Fields& fields() {
    return theFields;
}

void defineField(unsigned texture, const FieldFormat& format) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, kFieldWidthPixels, kFieldHeightPixels, 0,
                 format.uploadFormat, format.uploadType, zeroBuffer);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void createFields() {
    createFluidFramebuffer();
    nameTextures();
    std::memset(zeroBuffer, 0, sizeof zeroBuffer);
    defineTextures();
}

void bakeObstacles() {
    glViewport(0, 0, kFieldWidthPixels, kFieldHeightPixels);
    gl::BindFramebufferEXT(GL_FRAMEBUFFER_EXT, theFields.fluidFramebuffer);
    gl::FramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                theFields.obstacleField, 0);
    gl::UseProgram(driver::program(driver::Role::Lettering));
    glColor3us(0, 0, 0); // the lettering reads no time
    glRectf(-1, -1, 1, 1);
    // The lettering program stays current; the next frame's reset unbinds it.
    gl::BindFramebufferEXT(GL_FRAMEBUFFER_EXT, platform::screenFramebuffer());
}

void init() {
    createFields();
    bakeObstacles();
}

} // namespace fluid
