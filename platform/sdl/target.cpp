// Showing the 1920x1080 stand-in on a window of another size: scaled to fit with its shape
// kept and black bars around it, then the stand-in is bound again for the next frame.
#include "backend.h"
#include "platform/gl_screen.h"
#include "platform/platform.h"
#include "platform/sdl/window.h"

#include <algorithm>

namespace platform::sdl {

PictureRect pictureRect() {
    using glscreen::kHeight, glscreen::kWidth;
    const float scale =
        std::min(float(screen.drawableWidth) / kWidth, float(screen.drawableHeight) / kHeight);
    const int width = int(kWidth * scale + 0.5f);
    const int height = int(kHeight * scale + 0.5f);
    return {(screen.drawableWidth - width) / 2, (screen.drawableHeight - height) / 2, width,
            height};
}

void blitStandInToWindow() {
    const glscreen::Procs& gl = glscreen::procs();
    using glscreen::kHeight, glscreen::kWidth;
    const PictureRect to = pictureRect();

    GLfloat clearColor[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, screen.framebuffer);
    gl.blitFramebuffer(0, 0, kWidth, kHeight, to.left, to.bottom, to.left + to.width,
                       to.bottom + to.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl.bindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
}

} // namespace platform::sdl
