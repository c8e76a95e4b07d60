// The capture tool's lettering mode: the obstacle field exactly as the fluid init bakes it (the
// lettering program drawn once into the 1920x1080 RGB8 texture, time channel 0), read back from
// that texture through the fluid's framebuffer (GL ES reads no texture directly) and written as
// a PNG, top row first. Uses the intro's own start-up and bake.
#include "capture/capture.h"
#include "capture/interrupt.h"
#include "driver/startup.h"
#include "fluid/fields.h"
#include "fluid/pass.h"
#include "gl/draw.h"
#include "host/output.h"
#include "host/png.h"
#include "platform/platform.h"

#include <cstdint>
#include <vector>

namespace capture {

int writeLettering(const std::string& path) {
    host::OutputFile out;
    if (const std::string problem = out.claimFile(path); !problem.empty()) return fail(problem);
    platform::openOffscreen();
    driver::startGraphics(); // builds the programs and bakes the obstacle field
    if (interruptSignal() != 0) return interrupted(path);
    std::vector<std::uint8_t> rgb(std::size_t(fluid::kFieldWidthPixels) *
                                  fluid::kFieldHeightPixels * 3);
    fluid::bindFluidFramebuffer();
    fluid::attachTarget(fluid::state().fields.obstacleField);
    gl::readRGB(fluid::kFieldWidthPixels, fluid::kFieldHeightPixels, rgb.data());
    const std::string error =
        host::writePng(out, fluid::kFieldWidthPixels, fluid::kFieldHeightPixels, rgb.data(),
                       host::RowOrder::BottomFirst);
    return error.empty() ? 0 : fail(error);
}

} // namespace capture
