// PNG writing through libpng's simplified interface (no setjmp); a negative row stride hands
// it bottom-up rows. The readback buffer is static: one 1920x1080 frame, no allocation per frame.
#include "capture/png.h"

#include "capture/sequence.h"
#include "gl/draw.h"
#include "gl/procs.h"
#include "platform/platform.h"

#include <png.h>

namespace capture {

namespace {

std::uint8_t screenPixels[kScreenWidth * kScreenHeight * 3];

} // namespace

std::string writePng(OutputFile& file, int width, int height, const std::uint8_t* rgb,
                     RowOrder order) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    const png_int_32 stride = 3 * width;
    if (!file.stream() ||
        !png_image_write_to_stdio(&image, file.stream(), 0, rgb,
                                  order == RowOrder::TopFirst ? stride : -stride, nullptr)) {
        const std::string error = "cannot write " + file.path() + ": " + image.message;
        file.discard();
        return error;
    }
    return file.commit();
}

std::string writeScreenPng(OutputFile& file) {
    gl::BindFramebufferEXT(GL_FRAMEBUFFER, platform::screenFramebuffer());
    gl::readRGB(kScreenWidth, kScreenHeight, screenPixels);
    return writePng(file, kScreenWidth, kScreenHeight, screenPixels, RowOrder::BottomFirst);
}

} // namespace capture
