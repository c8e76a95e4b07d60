// Headless set-up and texture access for the fluid tests. Uploads and reads go through the
// fluid framebuffer and texture unit 0, so a test binds what it draws with afterwards.
#include "fluid_gl.h"

#include "fluid/fields.h"
#include "fluid/pass.h"
#include "gl/procs.h"
#include "scenes/scenes.h"
#include "support/gl_context.h"

#include <cmath>
#include <cstdint>

namespace fluidtest {
namespace {

// Every upload binds the texture on unit 0, so the unit's previous binding is lost and the caller
// must rebind whatever it draws with.
void upload(unsigned texture, Rect rect, GLenum format, GLenum type, const void* data) {
    gl::ActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of 8-bit RGB obstacle texels are 3·w bytes long and need not be a multiple of 4, so an
    // unpack alignment of 1 keeps each row packed without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.w, rect.h, format, type, data);
}

} // namespace

// The context is ensured before the flag is checked, so every call rebinds the test screen, but
// the programs and fluid::init() run once per process. The scenes' programs are built before
// init().
void openFluidGL() {
    static bool open = false;
    testgl::ensureContext();
    if (open) return;
    fluid::buildPrograms();
    scenes::buildPrograms();
    fluid::init();
    open = true;
}

void fill(unsigned texture, Rect rect, Texel value) {
    fill(texture, rect, [value](int, int) { return value; });
}

// Texels are appended x fastest, then rows upward, matching glTexSubImage2D's bottom-first layout;
// `value` is called once per texel.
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
    // Only the red byte is set and the cast keeps the low 8 bits of `red`.
    std::vector<std::uint8_t> data(std::size_t(rect.w) * rect.h * 3, 0);
    for (std::size_t i = 0; i < data.size(); i += 3)
        data[i] = static_cast<std::uint8_t>(red);
    upload(fluid::state().fields.obstacleField, rect, GL_RGB, GL_UNSIGNED_BYTE, data.data());
}

void zeroFields() {
    gl::ActiveTexture(GL_TEXTURE0);
    fluid::zeroFloatFields();
    // The obstacle field is redefined rather than filled, which also clears any baked lettering.
    fluid::defineField(fluid::state().fields.obstacleField, fluid::kObstacleFormat);
}

std::vector<float> region(unsigned texture, Rect rect) {
    fluid::bindFluidFramebuffer();
    // The texture is read through the fluid framebuffer, which stays bound afterwards.
    fluid::attachTarget(texture);
    std::vector<float> rgba(std::size_t(rect.w) * rect.h * 4);
    glReadPixels(rect.x, rect.y, rect.w, rect.h, GL_RGBA, GL_FLOAT, rgba.data());
    return rgba;
}

Texel texel(unsigned texture, int x, int y) {
    const std::vector<float> rgba = region(texture, {x, y, 1, 1});
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

std::array<unsigned, 8> floatFields() {
    const fluid::Fields& f = fluid::state().fields;
    return {f.velocityField[0], f.velocityField[1], f.dyeField[0],          f.dyeField[1],
            f.pressureField[0], f.pressureField[1], f.buoyantVelocityField, f.divergenceField};
}

int nonZero(const std::vector<float>& rgba) {
    int count = 0;
    for (std::size_t i = 0; i < rgba.size(); ++i)
        count += i % 4 != 3 && rgba[i] != 0.0f;
    return count;
}

float bandColour(std::uint32_t frameCounter, float factor) {
    // For example, frame 16 with factor 1.0 gives sin(0.2441) ≈ 0.2417, so 0.7 + 0.5·0.2417 ≈
    // 0.821.
    return 0.7f + 0.5f * std::sin(1000.0f * (frameCounter / 65535.0f) * factor);
}

bool near(float actual, float expected) {
    // Expected 0.5 allows a difference of 0.0006; expected 0 allows 0.0001.
    return std::fabs(actual - expected) <= 1e-4f + 1e-3f * std::fabs(expected);
}

} // namespace fluidtest
