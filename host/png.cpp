// PNG writing through libpng's simplified interface (no setjmp); a negative row stride hands
// it bottom-up rows. libpng says only "Write Error" when the stream refuses bytes; the stream's
// error and errno say why. The readback buffer is static: one 1920x1080 frame, no allocation
// per frame.
#include "host/png.h"

#include "gl/draw.h"
#include "gl/procs.h"
#include "platform/platform.h"

#include <png.h>

#include <cerrno>
#include <cstring>

namespace host {

namespace {

// The screen framebuffer's size: the window's, or the stand-in's.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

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
    if (!file.stream()) return cannotWrite(file.path(), "nothing was claimed");
    errno = 0;
    if (!png_image_write_to_stdio(&image, file.stream(), 0, rgb,
                                  order == RowOrder::TopFirst ? stride : -stride, nullptr)) {
        const int refused = errno;
        const bool systemReason = std::ferror(file.stream()) && refused != 0;
        const std::string error =
            cannotWrite(file.path(), systemReason ? std::strerror(refused) : image.message);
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

} // namespace host
