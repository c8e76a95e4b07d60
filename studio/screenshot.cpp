// libpng's simplified writer, fed bottom-up rows through a negative stride: the capture tool's
// own way of writing a still, hence the same bytes.
#include "studio/screenshot.h"

#include "gl/draw.h"
#include "gl/procs.h"
#include "platform/platform.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace studio {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

} // namespace

std::string screenshotName(int t) {
    return "tarvaxen-" + std::to_string(t) + ".png";
}

std::string writeScreenshot(const std::string& path) {
    static std::vector<std::uint8_t> pixels(std::size_t(kWidth) * kHeight * 3);
    gl::BindFramebufferEXT(GL_FRAMEBUFFER, platform::screenFramebuffer());
    gl::readRGB(kWidth, kHeight, pixels.data());

    const std::string partial = path + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) return "cannot write " + partial + ": " + std::strerror(errno);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    const bool written =
        png_image_write_to_stdio(&image, file, 0, pixels.data(), -3 * kWidth, nullptr) != 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return "cannot write " + path + (written ? "" : std::string(": ") + image.message);
    }
    return "";
}

} // namespace studio
