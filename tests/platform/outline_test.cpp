// The outline builder: em units, the closing point and degenerate contours, and curves cut into
// pieces within one font unit of the true curve. The curve checks evaluate the curves by de
// Casteljau's construction in long double and measure distances by dense sampling, not by the
// builder's Bernstein weights and its bound on the second derivative.
#include "platform/outline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

using platform::GlyphOutline;
using platform::OutlineBuilder;

struct Point {
    long double x, y;
};

TEST(OutlineBuilder, ContoursAreScaledToTheEmAndLoseTheirRepeatedClosingPoint) {
    GlyphOutline glyph;
    OutlineBuilder builder;
    platform::beginOutline(builder, glyph, 2048);
    // A rectangle that returns to its start, as FreeType closes a contour.
    platform::outlineMoveTo(builder, 0, 0);
    platform::outlineLineTo(builder, 1024, 0);
    platform::outlineLineTo(builder, 1024, 2048);
    platform::outlineLineTo(builder, 0, 2048);
    platform::outlineLineTo(builder, 0, 0);
    // A triangle left open: all its points stay.
    platform::outlineMoveTo(builder, 256, 512);
    platform::outlineLineTo(builder, 768, 512);
    platform::outlineLineTo(builder, 512, 1024);
    platform::endOutline(builder);
    EXPECT_EQ(glyph.points, (std::vector<double>{0, 0, 0.5, 0, 0.5, 1, 0, 1, 0.125, 0.25, 0.375,
                                                 0.25, 0.25, 0.5}));
    EXPECT_EQ(glyph.contourEnds, (std::vector<int>{4, 7}));
}

TEST(OutlineBuilder, ContoursOfFewerThanThreePointsAreDropped) {
    GlyphOutline glyph;
    OutlineBuilder builder;
    platform::beginOutline(builder, glyph, 1000);
    platform::outlineMoveTo(builder, 5, 5); // a lone point
    platform::outlineMoveTo(builder, 0, 0); // there and back: two points once closed
    platform::outlineLineTo(builder, 100, 0);
    platform::outlineLineTo(builder, 0, 0);
    platform::outlineMoveTo(builder, 0, 0);
    platform::outlineLineTo(builder, 100, 0);
    platform::outlineLineTo(builder, 0, 100);
    platform::outlineMoveTo(builder, 300, 300); // last, closed by endOutline
    platform::outlineLineTo(builder, 300, 301);
    platform::endOutline(builder);
    EXPECT_EQ(glyph.points, (std::vector<double>{0, 0, 0.1, 0, 0, 0.1}));
    EXPECT_EQ(glyph.contourEnds, (std::vector<int>{3}));
}

TEST(OutlineBuilder, BeginningAGlyphForgetsTheLastOne) {
    GlyphOutline glyph;
    OutlineBuilder builder;
    platform::beginOutline(builder, glyph, 1000);
    platform::outlineMoveTo(builder, 0, 0);
    platform::outlineLineTo(builder, 100, 0);
    platform::outlineLineTo(builder, 0, 100);
    platform::endOutline(builder);
    glyph.advance = 0.5;
    platform::beginOutline(builder, glyph, 1000);
    platform::endOutline(builder);
    EXPECT_TRUE(glyph.points.empty());
    EXPECT_TRUE(glyph.contourEnds.empty());
    EXPECT_EQ(glyph.advance, 0.5);
}

// A curve in font units: three points for a conic, four for a cubic.
struct Curve {
    const char* name;
    std::vector<Point> controls;
};

void PrintTo(const Curve& curve, std::ostream* out) {
    *out << curve.name;
}

Point deCasteljau(std::vector<Point> p, long double t) {
    for (std::size_t level = p.size() - 1; level > 0; --level)
        for (std::size_t i = 0; i < level; ++i)
            p[i] = {p[i].x + (p[i + 1].x - p[i].x) * t, p[i].y + (p[i + 1].y - p[i].y) * t};
    return p[0];
}

long double distanceToSegment(Point q, Point a, Point b) {
    const long double dx = b.x - a.x, dy = b.y - a.y, lengthSquared = dx * dx + dy * dy;
    long double u = lengthSquared > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / lengthSquared : 0;
    u = std::clamp(u, 0.0L, 1.0L);
    return std::hypot(q.x - (a.x + u * dx), q.y - (a.y + u * dy));
}

// How far the curve strays from the polyline through `vertices`, by dense sampling.
long double strayFrom(const Curve& curve, const std::vector<Point>& vertices) {
    constexpr int kSamples = 20000;
    long double worst = 0;
    for (int k = 0; k <= kSamples; ++k) {
        const Point q = deCasteljau(curve.controls, (long double)k / kSamples);
        long double nearest = INFINITY;
        for (std::size_t i = 0; i + 1 < vertices.size(); ++i)
            nearest = std::min(nearest, distanceToSegment(q, vertices[i], vertices[i + 1]));
        worst = std::max(worst, nearest);
    }
    return worst;
}

// The curve flattened by the builder, back in font units.
std::vector<Point> flattened(const Curve& curve) {
    constexpr double kUnitsPerEm = 1000;
    GlyphOutline glyph;
    OutlineBuilder builder;
    platform::beginOutline(builder, glyph, kUnitsPerEm);
    const std::vector<Point>& c = curve.controls;
    platform::outlineMoveTo(builder, long(c[0].x), long(c[0].y));
    if (c.size() == 3)
        platform::outlineConicTo(builder, long(c[1].x), long(c[1].y), long(c[2].x), long(c[2].y));
    else
        platform::outlineCubicTo(builder, long(c[1].x), long(c[1].y), long(c[2].x), long(c[2].y),
                                 long(c[3].x), long(c[3].y));
    platform::endOutline(builder);
    std::vector<Point> vertices;
    for (std::size_t i = 0; i + 1 < glyph.points.size(); i += 2)
        vertices.push_back({glyph.points[i] * kUnitsPerEm, glyph.points[i + 1] * kUnitsPerEm});
    return vertices;
}

class CurvePieces : public ::testing::TestWithParam<Curve> {};

TEST_P(CurvePieces, LieOnTheCurveAtEvenStepsAndStayWithinOneFontUnitOfIt) {
    const Curve& curve = GetParam();
    const std::vector<Point> vertices = flattened(curve);
    ASSERT_GE(vertices.size(), 3u);
    const std::size_t pieces = vertices.size() - 1;
    for (std::size_t i = 0; i <= pieces; ++i) {
        const Point expected = deCasteljau(curve.controls, (long double)i / pieces);
        EXPECT_NEAR(double(vertices[i].x), double(expected.x), 1e-9) << i;
        EXPECT_NEAR(double(vertices[i].y), double(expected.y), 1e-9) << i;
    }
    EXPECT_LE(double(strayFrom(curve, vertices)), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurvePieces,
    ::testing::Values(Curve{"arch", {{0, 0}, {500, 1000}, {1000, 0}}},
                      Curve{"lopsided", {{-300, 40}, {900, 700}, {20, -650}}},
                      Curve{"bowl", {{0, 0}, {0, 800}, {1000, 800}, {1000, 0}}},
                      Curve{"s_bend", {{0, 0}, {900, 300}, {-400, 500}, {600, 900}}},
                      Curve{"cusp", {{0, 0}, {1000, 1000}, {0, 1000}, {1000, 0}}},
                      Curve{"gentle", {{0, 0}, {333, 6}, {667, 6}, {1000, 0}}}),
    [](const ::testing::TestParamInfo<Curve>& row) { return row.param.name; });

// The arch is a parabola whose chords all sag the same way, so one piece fewer than the builder
// uses would already stray more than a font unit: the rule cuts no finer than it must.
TEST(OutlineBuilder, ArchIsCutIntoNoMorePiecesThanOneFontUnitAsks) {
    const Curve arch{"arch", {{0, 0}, {500, 1000}, {1000, 0}}};
    const std::size_t pieces = flattened(arch).size() - 1;
    std::vector<Point> coarser;
    for (std::size_t i = 0; i < pieces; ++i)
        coarser.push_back(deCasteljau(arch.controls, (long double)i / (pieces - 1)));
    EXPECT_GT(double(strayFrom(arch, coarser)), 1.0) << pieces << " pieces";
}

// A curve moving evenly along a line is one straight piece (the rule never asks for none).
TEST(OutlineBuilder, StraightCurvesStayOnePiece) {
    GlyphOutline glyph;
    OutlineBuilder builder;
    platform::beginOutline(builder, glyph, 1000);
    platform::outlineMoveTo(builder, 0, 0);
    platform::outlineCubicTo(builder, 100, 100, 200, 200, 300, 300);
    platform::outlineConicTo(builder, 300, 150, 300, 0);
    platform::endOutline(builder);
    EXPECT_EQ(glyph.points, (std::vector<double>{0, 0, 0.3, 0.3, 0.3, 0}));
    EXPECT_EQ(glyph.contourEnds, (std::vector<int>{3}));
}

} // namespace
