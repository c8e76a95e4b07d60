// The capture tool's lettering mode: the obstacle field exactly as the fluid init bakes it (the
// lettering program drawn once into the 1920x1080 RGB8 texture, time channel 0), read back from
// that texture and written as a PNG, top row first. Uses the intro's own start-up and bake.
#include "capture/capture.h"
#include "capture/png.h"
#include "gl/gl.h"
#include "driver/startup.h"
#include "fluid/fields.h"
#include "platform/platform.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace capture {

int writeLettering(const std::string& path) {
    platform::openOffscreen();
    driver::startGraphics(); // builds the programs and bakes the obstacle field
    std::vector<std::uint8_t> rgb(std::size_t(fluid::kFieldWidthPixels) *
                                  fluid::kFieldHeightPixels * 3);
    glBindTexture(GL_TEXTURE_2D, fluid::state().fields.obstacleField);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    const std::string error = writePng(path, fluid::kFieldWidthPixels, fluid::kFieldHeightPixels,
                                       rgb.data(), RowOrder::BottomFirst);
    if (error.empty()) return 0;
    std::fprintf(stderr, "tarvaxen-capture: %s\n", error.c_str());
    return 1;
}

} // namespace capture
