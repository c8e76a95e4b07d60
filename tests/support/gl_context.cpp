// The tests' headless context: the offscreen SDL driver (Mesa's software rasteriser through
// EGL), opened once per process through the platform seam, with the GL entry points fetched.
#include "gl_context.h"

#include "gl/procs.h"
#include "platform/platform.h"

#include <cstdlib>

namespace testgl {

void ensureContext() {
    static bool open = false;
    if (!open) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::openOffscreen();
        gl::load();
        open = true;
    }
    gl::BindFramebufferEXT(GL_FRAMEBUFFER, platform::screenFramebuffer());
    glViewport(0, 0, kWidth, kHeight);
}

void clearTo(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

bool linked(unsigned program) {
    GLint status = GL_FALSE;
    gl::GetProgramiv(program, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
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
