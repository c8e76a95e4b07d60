// The tests' headless context: the offscreen SDL driver (Mesa's software rasteriser through
// EGL), opened once per process through the platform seam.
#include "gl_context.h"

#include "driver/gl.h"
#include "platform/platform.h"

#include <cstdlib>

namespace testgl {
namespace {

void bindScreen() {
    using BindFramebuffer = void(APIENTRY*)(GLenum, GLuint);
    static const auto bind =
        reinterpret_cast<BindFramebuffer>(platform::glProc("glBindFramebuffer"));
    if (bind) bind(GL_FRAMEBUFFER, platform::screenFramebuffer());
}

} // namespace

void ensureContext() {
    static bool open = false;
    if (!open) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::openOffscreen();
        open = true;
    }
    bindScreen();
    glViewport(0, 0, kWidth, kHeight);
}

std::array<std::uint8_t, 3> pixelAt(int x, int y) {
    std::array<std::uint8_t, 3> rgb{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

std::vector<std::uint8_t> readRGB() {
    std::vector<std::uint8_t> rgb(std::size_t(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

} // namespace testgl
