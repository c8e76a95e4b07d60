// Creation of the fluid's fields and framebuffer, the check that every field can be rendered
// into, and the one-time bake of the lettering into the obstacle field. Everything made here
// lives until the process ends.
#include "fluid/fields.h"

#include "fluid/pass.h"
#include "gl/procs.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "scenes/scenes.h"

#include <array>
#include <cstdlib>

namespace fluid {
namespace {

// The data of every upload, all zero: four floats per texel is the largest layout, the others
// read a leading part. Made once on first use, not kept in static storage, so that a process
// short of memory starts and can say what it lacks.
const void* zeroTexels() {
    static const void* zeros = std::calloc(kFieldWidthPixels * kFieldHeightPixels, 16);
    if (!zeros) platform::fatal("not enough memory to make the fluid's fields");
    return zeros;
}

struct FieldTexture {
    unsigned texture;
    const FieldFormat* format;
    const char* name; // as the completeness check names it
};

// Every texture in the order the fields are defined, the obstacle field last.
std::array<FieldTexture, 9> textures(const Fields& f) {
    return {{
        {f.velocityField[0], &kVelocityFormat, "velocity"},
        {f.velocityField[1], &kVelocityFormat, "velocity"},
        {f.dyeField[0], &kDyeFormat, "dye"},
        {f.dyeField[1], &kDyeFormat, "dye"},
        {f.pressureField[0], &kPressureFormat, "pressure"},
        {f.pressureField[1], &kPressureFormat, "pressure"},
        {f.buoyantVelocityField, &kBuoyantVelocityFormat, "buoyant velocity"},
        {f.divergenceField, &kDivergenceFormat, "divergence"},
        {f.obstacleField, &kObstacleFormat, "obstacle"},
    }};
}

} // namespace

void createFields(State& state) {
    gl::GenFramebuffersEXT(1, &state.fluidFramebuffer);
    Fields& f = state.fields;
    glGenTextures(2, f.velocityField);
    glGenTextures(2, f.dyeField);
    glGenTextures(1, &f.buoyantVelocityField);
    glGenTextures(2, f.pressureField);
    glGenTextures(1, &f.divergenceField);
    glGenTextures(1, &f.obstacleField);
    for (const FieldTexture& t : textures(f))
        defineField(t.texture, *t.format);
}

void defineField(unsigned texture, const FieldFormat& format) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, kFieldWidthPixels, kFieldHeightPixels, 0,
                 format.uploadFormat, format.uploadType, zeroTexels());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void zeroFloatFields() {
    const std::array<FieldTexture, 9> all = textures(state().fields);
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
        defineField(all[i].texture, *all[i].format);
}

void requireComplete(unsigned status, const char* field) {
    if (status == GL_FRAMEBUFFER_COMPLETE) return;
    char line[160], code[7];
    platform::fatal(platform::joinText(line, {"the GL cannot render into the fluid's ", field,
                                              " field (framebuffer status ",
                                              platform::hex16(code, status), ")"}));
}

void checkFieldsRenderable() {
    bindFluidFramebuffer();
    for (const FieldTexture& t : textures(state().fields)) {
        attachTarget(t.texture);
        const unsigned status = gl::CheckFramebufferStatusEXT(GL_FRAMEBUFFER);
        // A field the GL found no memory for is incomplete too; its status alone would hide why.
        if (status != GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_OUT_OF_MEMORY) {
            char line[120];
            platform::fatal(platform::joinText(
                line, {"the GL ran out of memory making the fluid's ", t.name, " field"}));
        }
        requireComplete(status, t.name);
    }
}

void bakeObstacles() {
    bindFluidFramebuffer();
    attachTarget(state().fields.obstacleField);
    // The lettering program stays current; the next frame's reset unbinds it.
    scenes::draw(scenes::Program::Lettering, 0);
    gl::BindFramebufferEXT(GL_FRAMEBUFFER, platform::screenFramebuffer());
}

} // namespace fluid
