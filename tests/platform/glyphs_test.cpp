// Caption glyph lists: 128 lists from the caption face's substitute, each a filled glyph on the
// baseline in em units followed by its advance, so a run of lists sets a line left to right.
#include "gl/gl.h"
#include "platform/platform.h"
#include "platform/sdl/glyphs.h"
#include "support/gl_context.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

// The pen starts 100 pixels in and 300 up, and one em spans 400 pixels, so an advance of 0.5 em
// moves the pen 200 pixels.
constexpr float kOriginX = 100, kOriginY = 300, kEmPixels = 400;

struct Box {
    // The sides start inverted, so the first lit pixel sets all four; a box that no pixel touched
    // keeps right at -1, which empty() tests.
    int left = 1 << 30, bottom = 1 << 30, right = -1, top = -1;
    bool empty() const { return right < 0; }
};

// readRGB hands back rows bottom first, so y here is the GL window row and compares directly with
// kOriginY; any nonzero channel counts as ink.
Box inkBox() {
    const std::vector<std::uint8_t> rgb = testgl::readRGB();
    Box box;
    for (int y = 0; y < testgl::kHeight; ++y)
        for (int x = 0; x < testgl::kWidth; ++x) {
            const std::uint8_t* p = &rgb[(std::size_t(y) * testgl::kWidth + x) * 3];
            if (p[0] | p[1] | p[2]) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y), box.top = std::max(box.top, y);
            }
        }
    return box;
}

class GlyphLists : public ::testing::Test {
  protected:
    // The lists are built once and shared by every test in the suite; glGenLists gives 0 when it
    // cannot reserve names, which the first test checks.
    static void SetUpTestSuite() {
        testgl::ensureContext();
        base = glGenLists(128);
        platform::buildGlyphLists(base);
    }

    // Each test starts on black with a white pen, a one-pixel-per-unit projection and a modelview
    // that puts the origin at the pen's start and one unit at one em; TearDown pops both matrices
    // in reverse and leaves modelview current.
    void SetUp() override {
        testgl::ensureContext();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3ub(255, 255, 255);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, testgl::kWidth, 0, testgl::kHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glTranslatef(kOriginX, kOriginY, 0);
        glScalef(kEmPixels, kEmPixels, 1);
    }

    void TearDown() override {
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }

    // Calls the list of `code` `times` times; returns the pen's total advance in em.
    static float setRun(unsigned listBase, char code, int times) {
        // Each list shifts the modelview by its advance, so the matrix's x translation (element
        // 12, column-major) ends at the origin plus the total advance in pixels; for example, 380
        // gives (380 - 100) / 400 = 0.7 em.
        for (int i = 0; i < times; ++i)
            glCallList(listBase + unsigned(code));
        GLfloat matrix[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
        return (matrix[12] - kOriginX) / kEmPixels;
    }

    static inline GLuint base = 0;
};

TEST_F(GlyphLists, EveryCodeFrom0To127HasAList) {
    ASSERT_NE(base, 0u);
    for (unsigned code = 0; code < 128; ++code)
        EXPECT_TRUE(glIsList(base + code)) << code;
}

TEST_F(GlyphLists, CaptionFaceIsItsUrwSubstitute) {
    const std::string file = platform::sdl::fontFileFor("Palatino Linotype");
    EXPECT_NE(file.find("P052"), std::string::npos) << file;
}

TEST_F(GlyphLists, CapitalsStandOnTheBaselineInsideTheirAdvance) {
    for (char code : {'H', 'I'}) {
        SCOPED_TRACE(code);
        glClear(GL_COLOR_BUFFER_BIT);
        // The push and pop undo the pen's advance, so the next code starts at the origin again.
        glPushMatrix();
        const float advance = setRun(base, code, 1);
        glPopMatrix();
        const Box ink = inkBox();
        ASSERT_FALSE(ink.empty());
        EXPECT_GT(advance, 0.2f);
        EXPECT_LT(advance, 1.0f);
        EXPECT_GE(ink.left, kOriginX);
        EXPECT_LE(ink.right, kOriginX + advance * kEmPixels);
        EXPECT_NEAR(ink.bottom, kOriginY, 2);
        // Capital height of a book face: about two thirds of the em.
        EXPECT_GT(ink.top, kOriginY + 0.6f * kEmPixels);
        EXPECT_LT(ink.top, kOriginY + 0.8f * kEmPixels);
    }
}

TEST_F(GlyphLists, SecondCallSetsTheNextGlyphOneAdvanceToTheRight) {
    glPushMatrix();
    const float advance = setRun(base, 'H', 1);
    glPopMatrix();
    const Box one = inkBox();
    glClear(GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    const float twoAdvances = setRun(base, 'H', 2);
    glPopMatrix();
    const Box two = inkBox();
    EXPECT_NEAR(twoAdvances, 2 * advance, 1e-5f);
    // Two H's share their left edge and height, and the right edge moves by exactly one advance,
    // within a pixel of rounding.
    EXPECT_EQ(two.left, one.left);
    EXPECT_NEAR(two.right, one.right + advance * kEmPixels, 1);
    EXPECT_EQ(two.bottom, one.bottom);
    EXPECT_EQ(two.top, one.top);
}

TEST_F(GlyphLists, SpaceDrawsNothingButAdvances) {
    glPushMatrix();
    const float advance = setRun(base, ' ', 1);
    glPopMatrix();
    EXPECT_TRUE(inkBox().empty());
    EXPECT_GT(advance, 0.1f);
    EXPECT_LT(advance, 0.5f);
}

TEST_F(GlyphLists, CounterOfOIsLeftOpen) {
    glPushMatrix();
    setRun(base, 'O', 1);
    glPopMatrix();
    const Box ink = inkBox();
    ASSERT_FALSE(ink.empty());
    // The middle of the O's box falls in its counter, which must stay unlit, while three pixels in
    // from the left edge lands on the stroke.
    const int middleY = (ink.bottom + ink.top) / 2;
    EXPECT_EQ(testgl::pixelAt((ink.left + ink.right) / 2, middleY),
              (std::array<std::uint8_t, 3>{}));
    EXPECT_NE(testgl::pixelAt(ink.left + 3, middleY), (std::array<std::uint8_t, 3>{}));
}

TEST_F(GlyphLists, UnreadableFontLeavesEmptyListsThatDoNotMove) {
    // glIsList is true only for names that hold a list, so the failed fill must still compile all
    // 128 lists empty; calling 'H' then neither draws nor moves the pen.
    const GLuint other = glGenLists(128);
    EXPECT_FALSE(platform::sdl::fillGlyphLists("/nonexistent/font.otf", other));
    for (unsigned code = 0; code < 128; ++code)
        ASSERT_TRUE(glIsList(other + code)) << code;
    glPushMatrix();
    EXPECT_EQ(setRun(other, 'H', 1), 0.0f);
    glPopMatrix();
    EXPECT_TRUE(inkBox().empty());
    glDeleteLists(other, 128);
}

} // namespace
