// The driver's drawing on a headless context: where a caption's ink lands for its pen
// position and scale, the turned one-byte caption, the empty caption, the programs start-up
// builds, black frames outside every window, the cube covering the text block it overlaps, and
// the fluid's frames at several rates against the show's time, and the rebuild after a lost
// context.
#include "driver/captions.h"
#include "driver/fluid_cursor.h"
#include "driver/frame.h"
#include "driver/startup.h"
#include "driver/timeline.h"
#include "fluid/fluid.h"
#include "gl/procs.h"
#include "gl/program.h"
#include "scenes/scenes.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr driver::Colour kInk{200, 120, 40};

class DriverGL : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        testgl::ensureContext();
        driver::startGraphics();
    }
    // As at the start of every frame: the fluid init leaves the lettering program bound.
    void SetUp() override {
        testgl::ensureContext();
        gl::UseProgram(0);
        clear();
    }
    static void clear() { testgl::clearTo(0, 0, 0); }
};

// The bounding box of the pixels of one exact colour, in GL pixel coordinates.
struct Box {
    int minX = testgl::kWidth, minY = testgl::kHeight, maxX = -1, maxY = -1;
    long pixels = 0;
    long otherLit = 0; // lit pixels of any other colour
};

Box inkBox(driver::Colour colour) {
    const std::vector<std::uint8_t> rgb = testgl::readRGB();
    Box box;
    for (int y = 0; y < testgl::kHeight; ++y)
        for (int x = 0; x < testgl::kWidth; ++x) {
            const std::uint8_t* p = &rgb[3 * (static_cast<std::size_t>(y) * testgl::kWidth + x)];
            if (p[0] == colour.red && p[1] == colour.green && p[2] == colour.blue) {
                box = {std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, x),
                       std::max(box.maxY, y), box.pixels + 1,        box.otherLit};
            } else if (p[0] || p[1] || p[2]) {
                ++box.otherLit;
            }
        }
    return box;
}

bool frameIsBlack() {
    for (std::uint8_t v : testgl::readRGB())
        if (v) return false;
    return true;
}

bool modelviewIsIdentity() {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 16; ++i)
        if (m[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
    return true;
}

// Pen position in pixels from normalised device coordinates.
double penX(float x) {
    return (x + 1.0) * testgl::kWidth / 2;
}
double penY(float y) {
    return (y + 1.0) * testgl::kHeight / 2;
}

TEST_F(DriverGL, CaptionInkSitsOnItsBaselineRightOfThePen) {
    // Flat-bottomed capitals: their ink starts at the pen and rests on the baseline, and the
    // em square is scale x 540 pixels both across and up.
    const struct {
        float x, y, scale;
    } cases[] = {{-0.5f, -0.5f, 0.4f}, {0.2f, 0.1f, 0.2f}, {-0.9f, 0.6f, 0.1f}};
    for (const auto& c : cases) {
        clear();
        driver::drawCaption(c.x, c.y, "HI", c.scale, kInk);
        const Box box = inkBox(kInk);
        const double em = c.scale * 540.0;
        SCOPED_TRACE(testing::Message() << "caption at " << c.x << ", " << c.y);
        ASSERT_GT(box.pixels, 0);
        EXPECT_EQ(box.otherLit, 0);
        EXPECT_NEAR(box.minX, penX(c.x) + 0.05 * em, 0.1 * em);
        EXPECT_NEAR(box.minY, penY(c.y), 2.0);
        EXPECT_NEAR(box.maxY - box.minY, 0.7 * em, 0.15 * em); // capital height
        EXPECT_NEAR(box.maxX - box.minX, 1.1 * em, 0.4 * em);  // two capitals across
        EXPECT_TRUE(modelviewIsIdentity());
    }
}

TEST_F(DriverGL, OneByteCaptionIsTurnedAQuarterTurn) {
    // Turned counter-clockwise about the pen: the capital's height now runs to the left of x
    // and its width upwards from y, so the tall letter lies wider than high.
    driver::drawCaption(0.0f, 0.0f, "I", 0.4f, kInk);
    const Box box = inkBox(kInk);
    ASSERT_GT(box.pixels, 0);
    EXPECT_LE(box.maxX, penX(0.0f) + 1);
    EXPECT_NEAR(box.maxX, penX(0.0f), 2.0); // the baseline now stands at x
    EXPECT_GE(box.minY, penY(0.0f) - 1);
    EXPECT_GT(box.maxX - box.minX, 1.5 * (box.maxY - box.minY));
    EXPECT_TRUE(modelviewIsIdentity());

    clear();
    driver::drawCaption(0.0f, 0.0f, "II", 0.4f, kInk);
    const Box upright = inkBox(kInk);
    EXPECT_GE(upright.minX, penX(0.0f) - 1);
    EXPECT_LT(upright.maxX - upright.minX, upright.maxY - upright.minY);
}

TEST_F(DriverGL, EmptyCaptionDrawsNothing) {
    driver::drawCaption(-0.5f, 0.0f, "", 0.5f, kInk);
    EXPECT_TRUE(frameIsBlack());
    EXPECT_TRUE(modelviewIsIdentity());
}

TEST_F(DriverGL, FramesOutsideEveryWindowAreBlack) {
    driver::drawFrame(600); // the title
    EXPECT_GT(inkBox({200, 200, 200}).pixels, 0);
    for (int t : {0, 1350, 2900, 8400, 16333, 19833, 25333, driver::kTimelineEndUnits}) {
        driver::drawFrame(t);
        EXPECT_TRUE(frameIsBlack()) << "t = " << t;
    }
}

TEST_F(DriverGL, CubeHidesTheSecondTextBlockWhereTheyOverlap) {
    // Only a strip around the block's first line is drawn: the path tracer is slow here.
    glEnable(GL_SCISSOR_TEST);
    glScissor(250, 780, 500, 140);
    driver::drawTextBlock(driver::kSecondTextBlock, 2501);
    EXPECT_GT(inkBox(driver::kSecondTextBlock.colour).pixels, 0);
    clear();
    scenes::scenePass(scenes::Program::Cube, 1);
    const std::vector<std::uint8_t> cubeAlone = testgl::readRGB();
    driver::drawFrame(22334);
    const std::vector<std::uint8_t> overlap = testgl::readRGB();
    glDisable(GL_SCISSOR_TEST);
    EXPECT_TRUE(overlap == cubeAlone);
}

// Every role of both tables holds a distinct program that links.
TEST_F(DriverGL, StartUpBuildsEveryProgramOfTheFluidAndTheScenes) {
    std::vector<unsigned> names;
    for (int i = 0; i < int(fluid::Program::Count); ++i)
        names.push_back(gl::program(fluid::Program(i)));
    for (int i = 0; i < int(scenes::Program::Count); ++i)
        names.push_back(gl::program(scenes::Program(i)));
    ASSERT_EQ(names.size(), 9u);
    for (unsigned name : names) {
        EXPECT_NE(name, 0u);
        EXPECT_TRUE(testgl::linked(name)) << name;
    }
    EXPECT_EQ(std::set<unsigned>(names.begin(), names.end()).size(), names.size());
}

// Frames of runs at 60, 30 and 120 fps from t = 0 near the fluid window's start, each from a
// fresh fluid, drawn as a display would draw them: 60 fps frames at 2938, 2944, 2950 and 2955
// (one step each), 30 fps ones at 2944 and 2955 (two each), 120 fps ones at 2938, 2941, 2944
// and 2947 (one step every other frame).
std::map<int, std::vector<std::uint8_t>> runFrames(std::initializer_list<int> times) {
    fluid::reset();
    std::map<int, std::vector<std::uint8_t>> frames;
    for (const int t : times) {
        driver::drawFrame(t);
        frames[t] = testgl::readRGB();
    }
    return frames;
}

// Stops a catch-up after its first step.
bool stopAtOnce(void*) {
    return false;
}

// The fluid shows the show's time at every rate: a 30 fps run's frame equals the 60 fps run's
// at the same t, a 120 fps run draws each state twice; a still brought to its t offline and a
// jump back give the same frames again; a catch-up stops when asked.
TEST_F(DriverGL, FluidFramesAreTheShowsAtEveryRate) {
    const auto sixty = runFrames({2938, 2944, 2950, 2955});
    EXPECT_EQ(driver::fluidStepsDone(), 4);
    EXPECT_TRUE(sixty.at(2944) != sixty.at(2955));

    const auto thirty = runFrames({2944, 2955});
    EXPECT_EQ(driver::fluidStepsDone(), 4);
    EXPECT_TRUE(thirty.at(2944) == sixty.at(2944));
    EXPECT_TRUE(thirty.at(2955) == sixty.at(2955));

    const auto fast = runFrames({2938, 2941, 2944, 2947});
    EXPECT_EQ(driver::fluidStepsDone(), 2);
    EXPECT_TRUE(fast.at(2938) == fast.at(2941));
    EXPECT_TRUE(fast.at(2944) == fast.at(2947));
    EXPECT_TRUE(fast.at(2941) != fast.at(2944));
    EXPECT_TRUE(fast.at(2944) == sixty.at(2944));

    EXPECT_TRUE(driver::catchUpFluid(2955)); // a still: two steps on, then none in the frame
    EXPECT_EQ(driver::fluidStepsDone(), 4);
    driver::drawFrame(2955);
    EXPECT_EQ(driver::fluidStepsDone(), 4);
    EXPECT_TRUE(testgl::readRGB() == sixty.at(2955));

    driver::drawFrame(2944); // a jump back: from the start again
    EXPECT_EQ(driver::fluidStepsDone(), 2);
    EXPECT_TRUE(testgl::readRGB() == sixty.at(2944));

    EXPECT_FALSE(driver::bringFluidTo(4, stopAtOnce, nullptr));
    EXPECT_EQ(driver::fluidStepsDone(), 3);
}

// The rebuild after a lost context, on a live one: every object comes back under a new name
// (the old ones are not reused), and a fluid that was running comes back to the state the show
// had reached, so the next frame is the one a show without the rebuild would have drawn; at
// any other time the fluid starts afresh.
TEST_F(DriverGL, RebuildMakesEveryObjectAnewAndBringsARunningFluidBack) {
    const auto runSteps = [](int steps) {
        fluid::reset();
        for (int k = 0; k < steps; ++k)
            fluid::step();
    };
    runSteps(2);
    driver::drawFrame(2950); // the third step, due at 2950, shown
    const std::vector<std::uint8_t> shownOn = testgl::readRGB();

    const driver::GlobalWindow fluidWindow = driver::globalWindow(driver::Scene::Fluid);
    struct Case {
        int t;
        int stepsTaken;
        std::uint32_t stepsRunAgain;
    };
    for (const Case c : {Case{fluidWindow.first - 1, 1, 0}, Case{fluidWindow.first, 2, 2},
                         Case{fluidWindow.last + 1, 1, 0}}) {
        SCOPED_TRACE(c.t);
        runSteps(c.stepsTaken);
        const fluid::State before = fluid::state();
        const unsigned chart = gl::program(scenes::Program::Chart);

        EXPECT_EQ(driver::rebuildGraphics(c.t), c.stepsRunAgain);
        EXPECT_EQ(fluid::state().counters.frameCounter, c.stepsRunAgain);
        EXPECT_NE(fluid::state().fields.dyeField[0], before.fields.dyeField[0]);
        EXPECT_NE(fluid::state().fluidFramebuffer, before.fluidFramebuffer);
        EXPECT_NE(gl::program(scenes::Program::Chart), chart);
        if (c.stepsRunAgain) {
            driver::drawFrame(2950);
            EXPECT_TRUE(testgl::readRGB() == shownOn);
        }
    }
}

} // namespace
