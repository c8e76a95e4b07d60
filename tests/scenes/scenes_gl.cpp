// The scene tests' set-up and float read-back; see scenes_gl.h.
#include "scenes_gl.h"

#include "gl/procs.h"
#include "platform/platform.h"
#include "support/gl_context.h"

namespace scenetest {

// This uses the same pattern as ensureGL: the context comes first on every call, and the scene
// programs are built once, on the first call.
void ensureScenes() {
    static bool built = false;
    testgl::ensureContext();
    if (!built) scenes::buildPrograms();
    built = true;
}

namespace {

// A 1920x1080 RGBA 32-bit float colour target, bound while it lives.
class FloatTarget {
  public:
    // The framebuffer calls use the core enum names, which have the same values as the EXT names.
    // The framebuffer stays bound until destruction, so scene passes draw into the float texture.
    FloatTarget() {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, testgl::kWidth, testgl::kHeight, 0, GL_RGBA,
                     GL_FLOAT, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        gl::GenFramebuffersEXT(1, &framebuffer_);
        gl::BindFramebufferEXT(GL_FRAMEBUFFER, framebuffer_);
        gl::FramebufferTexture2DEXT(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_,
                                    0);
    }
    // This rebinds the test screen's framebuffer before deleting the framebuffer, then the
    // texture.
    ~FloatTarget() {
        gl::BindFramebufferEXT(GL_FRAMEBUFFER, platform::screenFramebuffer());
        gl::DeleteFramebuffersEXT(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
    }
    FloatTarget(const FloatTarget&) = delete;
    FloatTarget& operator=(const FloatTarget&) = delete;

  private:
    unsigned texture_ = 0;
    unsigned framebuffer_ = 0;
};

} // namespace

// This reads back while the target is still bound. Corners must keep each block inside the target.
// The layout is block i at i*size*size*3 floats, with rows bottom first.
std::vector<float> drawFloatBlocks(scenes::Program program, int localTime,
                                   const std::vector<std::pair<int, int>>& corners, int size) {
    FloatTarget target;
    glEnable(GL_SCISSOR_TEST);
    for (const auto& [x, y] : corners) {
        glScissor(x, y, size, size);
        scenes::scenePass(program, localTime);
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
