// PNG files as the capture tool writes them: the top row comes first in the file whatever the
// order in memory, a failed write leaves no file, and a picture drawn on the screen framebuffer
// keeps its orientation (the classic flipped-readback fault).
#include "gl/gl.h"
#include "host/png.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Pixel = std::array<std::uint8_t, 3>;

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb; // top row first

    Pixel at(int column, int rowFromTop) const {
        const std::uint8_t* p = &rgb[3 * (static_cast<std::size_t>(rowFromTop) * width + column)];
        return {p[0], p[1], p[2]};
    }
};

Image readPng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Image out;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return {};
    return out;
}

// Claims path and writes the picture into it, as the capture modes do.
std::string writePngAt(const fs::path& path, int width, int height, const std::uint8_t* rgb,
                       host::RowOrder order) {
    host::OutputFile file;
    const std::string problem = file.claimFile(path.string());
    return problem.empty() ? host::writePng(file, width, height, rgb, order) : problem;
}

std::vector<fs::path> entries(const fs::path& dir) {
    return {fs::directory_iterator(dir), fs::directory_iterator()};
}

fs::path scratchDir() {
    const fs::path dir =
        fs::temp_directory_path() / ("tarvaxen_png_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

TEST(PngFile, TopRowComesFirstInTheFile) {
    // 2 x 3 pixels, each one different; the same picture handed over in both row orders.
    const std::vector<std::uint8_t> topFirst = {10, 0,  0, 20, 0, 0,  0, 30, 0,
                                                0,  40, 0, 0,  0, 50, 0, 0,  60};
    std::vector<std::uint8_t> bottomFirst;
    for (int row = 2; row >= 0; --row)
        bottomFirst.insert(bottomFirst.end(), topFirst.begin() + 6 * row,
                           topFirst.begin() + 6 * (row + 1));
    const fs::path dir = scratchDir();
    for (auto [order, pixels] :
         {std::pair{host::RowOrder::TopFirst, &topFirst},
          std::pair{host::RowOrder::BottomFirst, &std::as_const(bottomFirst)}}) {
        const fs::path file = dir / "small.png";
        ASSERT_EQ(writePngAt(file, 2, 3, pixels->data(), order), "");
        const Image image = readPng(file);
        ASSERT_EQ(image.width, 2);
        ASSERT_EQ(image.height, 3);
        EXPECT_EQ(image.rgb, topFirst);
        EXPECT_EQ(entries(dir), std::vector<fs::path>{file}); // nothing else left
    }
    fs::remove_all(dir);
}

TEST(PngFile, FailedWriteLeavesNothingBehind) {
    const fs::path dir = scratchDir();
    const std::uint8_t pixel[3] = {1, 2, 3};
    const std::string missing =
        writePngAt(dir / "no" / "such.png", 1, 1, pixel, host::RowOrder::TopFirst);
    EXPECT_NE(missing.find("such.png"), std::string::npos) << missing;
    // A directory stands under the final name: the complete file cannot take its place.
    fs::create_directories(dir / "taken.png" / "inside");
    EXPECT_NE(writePngAt(dir / "taken.png", 1, 1, pixel, host::RowOrder::TopFirst), "");
    EXPECT_TRUE(fs::is_directory(dir / "taken.png"));
    EXPECT_EQ(entries(dir), std::vector<fs::path>{dir / "taken.png"});
    fs::remove_all(dir);
}

TEST(ScreenPng, AsymmetricPictureKeepsItsOrientation) {
    testgl::ensureContext();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3ub(255, 0, 0);
    glRectf(-1.0f, 0.5f, -0.5f, 1.0f); // top left
    glColor3ub(0, 255, 0);
    glRectf(0.75f, -1.0f, 1.0f, -0.9f); // bottom right
    const fs::path dir = scratchDir();
    host::OutputFile file;
    ASSERT_EQ(file.claimFile((dir / "screen.png").string()), "");
    ASSERT_EQ(host::writeScreenPng(file), "");
    const Image image = readPng(dir / "screen.png");
    ASSERT_EQ(image.width, 1920);
    ASSERT_EQ(image.height, 1080);
    EXPECT_EQ(image.at(0, 0), (Pixel{255, 0, 0}));
    EXPECT_EQ(image.at(479, 269), (Pixel{255, 0, 0}));
    EXPECT_EQ(image.at(0, 1079), (Pixel{0, 0, 0}));
    EXPECT_EQ(image.at(1919, 0), (Pixel{0, 0, 0}));
    EXPECT_EQ(image.at(1919, 1079), (Pixel{0, 255, 0}));
    EXPECT_EQ(image.at(1919, 1020), (Pixel{0, 0, 0}));
    fs::remove_all(dir);
}

} // namespace
