// Headless set-up and texture access for the fluid tests. Uploads and reads go through the
// fluid framebuffer and texture unit 0, so a test binds what it draws with afterwards.
#include "fluid_gl.h"

#include "driver/glprocs.h"
#include "driver/programs.h"
#include "fluid/fields.h"
#include "fluid/pass.h"
#include "fluid/shaders.h"
#include "scenes/shaders.h"
#include "support/gl_context.h"

#include <cmath>
#include <cstdint>

namespace fluidtest {
namespace {

// The roles the fluid draws with, and nothing that only costs compile time.
driver::ProgramSources kFluidSources = {
    display_frag,  advection_frag, divergence_frag, pressure_frag, gradient_frag,
    buoyancy_frag, nullptr,        lettering_frag,  nullptr,
};

void upload(unsigned texture, Rect rect, GLenum format, GLenum type, const void* data) {
    gl::ActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.w, rect.h, format, type, data);
}

} // namespace

void openFluidGL() {
    static const bool open = [] {
        testgl::ensureContext();
        gl::loadGL();
        driver::buildPrograms(kFluidSources);
        return true;
    }();
    (void)open;
    testgl::ensureContext();
}

void createFieldsOnce() {
    static const bool created = [] {
        fluid::createFields();
        return true;
    }();
    (void)created;
}

void fill(unsigned texture, Rect rect, Texel value) {
    fill(texture, rect, [value](int, int) { return value; });
}

void fill(unsigned texture, Rect rect, const std::function<Texel(int x, int y)>& value) {
    std::vector<float> data;
    data.reserve(std::size_t(rect.w) * rect.h * 4);
    for (int y = rect.y; y < rect.y + rect.h; ++y)
        for (int x = rect.x; x < rect.x + rect.w; ++x)
            for (float channel : value(x, y))
                data.push_back(channel);
    upload(texture, rect, GL_RGBA, GL_FLOAT, data.data());
}

void fillObstacle(Rect rect, int red) {
    std::vector<std::uint8_t> data(std::size_t(rect.w) * rect.h * 3, 0);
    for (std::size_t i = 0; i < data.size(); i += 3)
        data[i] = static_cast<std::uint8_t>(red);
    upload(fluid::fields().obstacleField, rect, GL_RGB, GL_UNSIGNED_BYTE, data.data());
}

void zeroFields() {
    const fluid::Fields& f = fluid::fields();
    gl::ActiveTexture(GL_TEXTURE0);
    for (int i = 0; i < 2; ++i) {
        fluid::defineField(f.velocityField[i], fluid::kVelocityFormat);
        fluid::defineField(f.dyeField[i], fluid::kDyeFormat);
        fluid::defineField(f.pressureField[i], fluid::kPressureFormat);
    }
    fluid::defineField(f.buoyantVelocityField, fluid::kBuoyantVelocityFormat);
    fluid::defineField(f.divergenceField, fluid::kDivergenceFormat);
    fluid::defineField(f.obstacleField, fluid::kObstacleFormat);
}

std::vector<float> region(unsigned texture, Rect rect) {
    fluid::bindFluidFramebuffer();
    fluid::attachTarget(texture);
    std::vector<float> rgba(std::size_t(rect.w) * rect.h * 4);
    glReadPixels(rect.x, rect.y, rect.w, rect.h, GL_RGBA, GL_FLOAT, rgba.data());
    return rgba;
}

Texel texel(unsigned texture, int x, int y) {
    const std::vector<float> rgba = region(texture, {x, y, 1, 1});
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

bool near(float actual, float expected) {
    return std::fabs(actual - expected) <= 1e-4f + 1e-3f * std::fabs(expected);
}

} // namespace fluidtest
