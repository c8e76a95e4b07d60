// The offscreen screen: a compatibility context able to run separable fragment programs, and
// fixed-function drawing that lands where GL coordinates say (bottom-left origin).
#include "gl/gl.h"
#include "platform/platform.h"
#include "support/gl_context.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};

class Offscreen : public ::testing::Test {
  protected:
    // Every test starts from a black frame in the shared context.
    void SetUp() override {
        testgl::ensureContext();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

TEST_F(Offscreen, ContextIsCompatibilityProfileWithSeparablePrograms) {
    int major = 0, minor = 0;
    // Version 4.1 and later has separable programs in core, so 4.1 reads as 41; older contexts
    // need the extension.
    std::sscanf(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "%d.%d", &major, &minor);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool separable = major * 10 + minor >= 41 ||
                           std::strstr(extensions, "GL_ARB_separate_shader_objects") != nullptr;
    EXPECT_TRUE(separable) << glGetString(GL_VERSION);
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Offscreen, FullRectangleCoversEveryCornerOf1920x1080) {
    glColor3ub(0, 255, 0);
    glRectf(-1, -1, 1, 1);
    // The four extreme corners and the centre of the 1920 by 1080 frame.
    for (auto [x, y] : {std::pair{0, 0}, {1919, 0}, {0, 1079}, {1919, 1079}, {960, 540}})
        EXPECT_EQ(testgl::pixelAt(x, y), kGreen) << x << "," << y;
}

TEST_F(Offscreen, DrawingIsReadBackBottomRowFirst) {
    // Red in the lower left quadrant only, drawn through a display list.
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glColor3us(65535, 0, 0);
    glRectf(-1, -1, 0, 0);
    glEndList();
    glCallList(list);
    glDeleteLists(list, 1);

    // pixelAt takes GL window coordinates, so (10, 10) lies inside the lower-left quadrant; (959,
    // 539) is its last pixel and (960, 540) the first outside.
    EXPECT_EQ(testgl::pixelAt(10, 10), kRed);
    EXPECT_EQ(testgl::pixelAt(959, 539), kRed);
    EXPECT_EQ(testgl::pixelAt(960, 540), kBlack);
    EXPECT_EQ(testgl::pixelAt(10, 1070), kBlack);
    EXPECT_EQ(testgl::pixelAt(1910, 10), kBlack);

    // Row 0 of the readback is the bottom row, so the red lands at the start of the buffer.
    const std::vector<std::uint8_t> frame = testgl::readRGB();
    ASSERT_EQ(frame.size(), std::size_t(1920 * 1080 * 3));
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &frame[(std::size_t(y) * 1920 + x) * 3];
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(0, 0), kRed);
    EXPECT_EQ(at(0, 1079), kBlack);
    EXPECT_EQ(at(1919, 0), kBlack);
}

TEST_F(Offscreen, SeparableFragmentProgramReadsTheCurrentColour) {
    using CreateShaderProgramv = GLuint(APIENTRY*)(GLenum, GLsizei, const GLchar* const*);
    using UseProgram = void(APIENTRY*)(GLuint);
    // The entry points are fetched at run time, and a null result means the context lacks them.
    const auto create =
        reinterpret_cast<CreateShaderProgramv>(platform::glProc("glCreateShaderProgramv"));
    const auto use = reinterpret_cast<UseProgram>(platform::glProc("glUseProgram"));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(use, nullptr);

    // No version line: the compatibility built-ins of the default version.
    const char* source = "void main(){gl_FragColor=vec4(gl_Color.x,0.0,1.0,1.0);}";
    // gl_Color.x is 32768 / 65535, about 0.5, which stores as about 128 in red; blue is 1.0, so
    // 255.
    const GLuint program = create(GL_FRAGMENT_SHADER, 1, &source);
    ASSERT_NE(program, 0u);
    use(program);
    glColor3us(32768, 0, 0);
    glRectf(-1, -1, 1, 1);
    use(0);

    const Rgb pixel = testgl::pixelAt(100, 900);
    EXPECT_NEAR(pixel[0], 128, 1);
    EXPECT_EQ(pixel[2], 255);
}

} // namespace
