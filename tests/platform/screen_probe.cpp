// A fullscreen run for the screen test: opens the screen, draws a picture whose quadrants tell
// orientation and scaling apart (blue ground, red lower left, green upper right) frame after
// frame, and ends with code 0 on Esc, or 3 when no Esc came within 30 s.
#include "gl/gl.h"
#include "platform/platform.h"

#include <cstdio>

namespace {

void drawQuadrants() {
    glClearColor(0, 0, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3ub(255, 0, 0);
    glRectf(-1, -1, 0, 0);
    glColor3ub(0, 255, 0);
    glRectf(0, 0, 1, 1);
}

} // namespace

int main() {
    platform::openScreen();
    std::printf("framebuffer %u\n", platform::screenFramebuffer());
    const std::uint32_t start = platform::milliseconds();
    for (int frame = 0;; ++frame) {
        drawQuadrants();
        platform::present();
        if (frame == 3) std::printf("ready\n");
        std::fflush(stdout);
        platform::peekEvents();
        if (platform::escapePressed()) platform::endProcess(0);
        if (platform::milliseconds() - start > 30000) platform::endProcess(3);
    }
}
