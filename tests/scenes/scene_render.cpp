// Scene shaders drawn alone in the test context; see scene_render.h.
#include "scene_render.h"

#include "driver/gl.h"
#include "driver/glprocs.h"
#include "platform/platform.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

namespace scenetest {

// The context call runs on every call, and the loader runs only on the first, after a context
// exists; the flag is set only once the loader has returned.
void ensureGL() {
    static bool loaded = false;
    testgl::ensureContext();
    if (!loaded) gl::loadGL();
    loaded = true;
}

// The program is compiled and linked in one call, so the link status and log also cover compile
// errors. The name is returned even when linking fails, and the failure does not stop the test.
unsigned buildProgram(const char* source) {
    const unsigned program = gl::CreateShaderProgramv(GL_FRAGMENT_SHADER, 1, &source);
    GLint linked = GL_FALSE;
    gl::GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        // A log longer than 4095 characters is cut short.
        char log[4096] = "";
        gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
        ADD_FAILURE() << "shader did not build:\n" << log;
    }
    return program;
}

// The scene reads its time from the primary colour's red channel. The time is unbound again
// afterwards, so later fixed-function drawing is unaffected.
void drawScene(unsigned program, int localTime) {
    gl::UseProgram(program);
    // The unsigned short is normalised over 0..65535, so a local time of 667 arrives as 667/65535,
    // about 0.0102. Values outside that range wrap on the cast.
    glColor3us(static_cast<GLushort>(localTime), 0, 0);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
    gl::UseProgram(0);
}

void clearTo(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

namespace {

// A 1920x1080 RGBA 32-bit float colour target, bound while it lives.
class FloatTarget {
  public:
    // The texture gets storage but no data and is unbound from the texture unit. The framebuffer
    // stays bound, so every draw while the target lives lands in the float texture.
    FloatTarget() {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, testgl::kWidth, testgl::kHeight, 0, GL_RGBA,
                     GL_FLOAT, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        auto* gen =
            reinterpret_cast<PFNGLGENFRAMEBUFFERSEXTPROC>(gl::requireProc("glGenFramebuffersEXT"));
        gen(1, &framebuffer_);
        gl::BindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
        gl::FramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                    texture_, 0);
    }
    // This binds the test screen's own framebuffer rather than 0 before deleting anything, so
    // drawing afterwards goes back to the screen.
    ~FloatTarget() {
        gl::BindFramebufferEXT(GL_FRAMEBUFFER_EXT, platform::screenFramebuffer());
        auto* del = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSEXTPROC>(
            gl::requireProc("glDeleteFramebuffersEXT"));
        del(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
    }
    FloatTarget(const FloatTarget&) = delete;
    FloatTarget& operator=(const FloatTarget&) = delete;

  private:
    unsigned texture_ = 0;
    unsigned framebuffer_ = 0;
};

} // namespace

// The reads happen before `target` is destroyed at return, while the float texture is still bound.
// Each block must lie inside 1920x1080. Block i starts at i*size*size*3 floats, so a size of 16
// gives 768 floats a block. GL_PACK_ALIGNMENT is left at 1 afterwards.
std::vector<float> drawFloatBlocks(unsigned program, int localTime,
                                   const std::vector<std::pair<int, int>>& corners, int size) {
    FloatTarget target;
    // The scissor limits each full-screen pass to its block, so only size*size pixels are shaded
    // per corner.
    glEnable(GL_SCISSOR_TEST);
    for (const auto& [x, y] : corners) {
        glScissor(x, y, size, size);
        drawScene(program, localTime);
    }
    glDisable(GL_SCISSOR_TEST);
    std::vector<float> rgb(corners.size() * size * size * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (std::size_t i = 0; i < corners.size(); ++i)
        glReadPixels(corners[i].first, corners[i].second, size, size, GL_RGB, GL_FLOAT,
                     &rgb[i * size * size * 3]);
    return rgb;
}

} // namespace scenetest
