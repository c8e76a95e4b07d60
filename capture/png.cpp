// PNG writing through libpng's simplified interface (no setjmp); a negative row stride hands
// it bottom-up rows. The readback buffer is static: one 1920x1080 frame, no allocation per frame.
#include "capture/png.h"

#include "gl/procs.h"
#include "platform/platform.h"

#include <png.h>

#include <cstdio>

namespace capture {

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

std::uint8_t screenPixels[kScreenWidth * kScreenHeight * 3];

} // namespace

std::string writePng(const std::string& path, int width, int height, const std::uint8_t* rgb,
                     RowOrder order) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    const png_int_32 stride = 3 * width;
    const std::string partial = path + ".part";
    if (!png_image_write_to_file(&image, partial.c_str(), 0, rgb,
                                 order == RowOrder::TopFirst ? stride : -stride, nullptr)) {
        std::remove(partial.c_str());
        return "cannot write " + path + ": " + image.message;
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return "cannot rename " + partial + " to " + path;
    }
    return "";
}

std::string writeScreenPng(const std::string& path) {
    gl::BindFramebufferEXT(GL_FRAMEBUFFER_EXT, platform::screenFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kScreenWidth, kScreenHeight, GL_RGB, GL_UNSIGNED_BYTE, screenPixels);
    return writePng(path, kScreenWidth, kScreenHeight, screenPixels, RowOrder::BottomFirst);
}

} // namespace capture
