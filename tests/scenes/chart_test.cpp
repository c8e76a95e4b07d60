// The greets chart probed at chart coordinates: the axes' grey and its fringe, the discs' colours
// and heights as the vertical scale grows, and each disc's first frame.
#include "scenes_gl.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kAxisGrey{200, 200, 200}; // 0.784 of white
constexpr Rgb kBlue{51, 51, 255}, kRed{255, 51, 51}, kGreen{51, 255, 51};
constexpr Rgb kYellow{204, 204, 51}, kCyan{51, 204, 204};

// Chart coordinates (origin at the axes' corner, 327.9 pixels a unit) to pixels and back.
int pixelX(double qx) {
    return int(std::floor(600.0 * ((qx - 1.91) / 1.83 + 1.5)));
}
int pixelY(double qy) {
    return int(std::floor(600.0 * ((qy - 0.8) / 1.83 + 0.9)));
}
double chartX(int x) {
    return 1.83 * ((x + 0.5) / 600.0 - 1.5) + 1.91;
}
double chartY(int y) {
    return 1.83 * ((y + 0.5) / 600.0 - 0.9) + 0.8;
}

bool near(const Rgb& a, const Rgb& b) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > 1) return false;
    return true;
}

std::string show(const Rgb& c) {
    return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) +
           ")";
}

class Chart : public ::testing::Test {
  protected:
    static void drawAt(int localTime) {
        scenetest::ensureScenes();
        testgl::clearTo(90, 90, 90);
        scenes::scenePass(scenes::Program::Chart, localTime);
    }

    static Rgb at(double qx, double qy) { return testgl::pixelAt(pixelX(qx), pixelY(qy)); }

    // Along an axis's cross-section, by the pixel's distance d outside the bar: the full grey up
    // to the distance floor, black from 0.01 on, a falling ramp between.
    static void expectAxisProfile(double distance, const Rgb& got) {
        if (distance <= 0.0025) {
            EXPECT_TRUE(near(got, kAxisGrey)) << "d " << distance << " " << show(got);
        } else if (distance >= 0.0102) {
            EXPECT_EQ(got, kBlack) << "d " << distance;
        } else {
            EXPECT_TRUE(got[0] == got[2] && got[0] <= 200) << "d " << distance << show(got);
        }
    }
};

TEST_F(Chart, AxesAreGreyWithAFringeThatIsBlackFromDistance0_01) {
    drawAt(7000);
    const int column = pixelX(1.2); // between discs 4 and 3
    for (int y = pixelY(-0.06); y <= pixelY(0.06); ++y)
        expectAxisProfile(std::abs(chartY(y)) - 0.03, testgl::pixelAt(column, y));
    const int row = pixelY(0.8);
    for (int x = pixelX(-0.06); x <= pixelX(0.06); ++x)
        expectAxisProfile(std::abs(chartX(x)) - 0.03, testgl::pixelAt(x, row));
}

TEST_F(Chart, OnTheAxisTheDiscWinsInsideAndTheAxisOutside) {
    drawAt(7000); // disc 1 lies on the horizontal axis at 3.31 with radius 0.1
    for (int x = pixelX(3.31); x <= pixelX(3.31 + 0.2); ++x) {
        const double fromEdge = std::abs(chartX(x) - 3.31) - 0.1;
        const Rgb got = testgl::pixelAt(x, pixelY(0.0));
        if (fromEdge <= -0.001) {
            EXPECT_EQ(got, kBlue) << "x " << x;
        } else if (fromEdge >= 0.0045) {
            EXPECT_TRUE(near(got, kAxisGrey)) << "x " << x << show(got);
        }
    }
}

struct DiscProbe {
    const char* what;
    int localTime;
    double qx, qy; // the disc's centre
    Rgb colour;
};

// Heights: 0.44/S, 2/S, 10.03/S and 30/S with S = 9 at 4600 and 13527 at 7000.
constexpr DiscProbe kSettled[] = {
    {"7000: disc 1 on the axis", 7000, 3.31, 0.0, kBlue},
    {"7000: disc 2 on the axis", 7000, 2.24, 0.0, kRed},
    {"7000: disc 3 on the axis", 7000, 1.65, 0.0, kGreen},
    {"7000: disc 4 on the axis", 7000, 0.8, 0.0, kYellow},
    {"7000: disc 5 above the vertical head", 7000, 0.02, 1.82, kCyan},
    {"4600: disc 1 at 0.44/9", 4600, 3.31, 0.44 / 9, kBlue},
    {"4600: disc 2 at 2/9", 4600, 2.24, 2.0 / 9, kRed},
    {"4600: disc 3 at 10.03/9", 4600, 1.65, 10.03 / 9, kGreen},
};

TEST_F(Chart, DiscsSitWhereTheGrowingScaleHasPushedThem) {
    for (const DiscProbe& disc : kSettled) {
        SCOPED_TRACE(disc.what);
        drawAt(disc.localTime);
        EXPECT_EQ(at(disc.qx, disc.qy), disc.colour);
        EXPECT_EQ(at(disc.qx, disc.qy + 0.12), kBlack);
        EXPECT_EQ(at(disc.qx, disc.qy - 0.12), kBlack);
    }
}

// Each disc's first frame: the frame before has v just below the disc's threshold.
constexpr DiscProbe kArrivals[] = {
    {"disc 1", 1639, 3.31, 0.44, kBlue},       {"disc 2", 3408, 2.24, 2.0 / 3, kRed},
    {"disc 3", 4391, 1.65, 10.03 / 9, kGreen}, {"disc 4", 5374, 0.8, 30.0 / 27, kYellow},
    {"disc 5", 6357, 0.02, 1.82, kCyan},
};

TEST_F(Chart, EachDiscPopsInWithRadius0_1OnTheFrameAfterItsThreshold) {
    for (const DiscProbe& disc : kArrivals) {
        SCOPED_TRACE(disc.what);
        drawAt(disc.localTime - 1);
        EXPECT_EQ(at(disc.qx, disc.qy), kBlack);
        drawAt(disc.localTime);
        EXPECT_EQ(at(disc.qx, disc.qy), disc.colour);
        EXPECT_EQ(at(disc.qx + 0.09, disc.qy), disc.colour);
        EXPECT_EQ(at(disc.qx + 0.115, disc.qy), kBlack);
        EXPECT_EQ(at(disc.qx - 0.115, disc.qy), kBlack);
    }
}

} // namespace
