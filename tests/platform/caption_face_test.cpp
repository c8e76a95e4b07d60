// The caption face the browser build ships (platform/web/caption_face.inc), replayed natively:
// point for point the polygons the SDL backend makes when fontconfig gives it the same font
// (CTest points FONTCONFIG_FILE at tests/web/pagella-fonts.conf), and in line with a table
// read from the font by another program (fontTools: caption_face_table.py prints it).
#include "platform/outline.h"
#include "platform/sdl/glyphs.h"
#include "platform/web/caption_face.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using platform::CaptionOutlines;
using platform::GlyphOutline;

constexpr const char* kPagella =
    "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrepagella-regular.otf";
constexpr double kUnitsPerEm = 1000;

bool fileExists(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file) std::fclose(file);
    return file != nullptr;
}

const CaptionOutlines& shipped() {
    static CaptionOutlines glyphs;
    static const bool replayed = platform::web::shippedOutlines(glyphs);
    EXPECT_TRUE(replayed);
    return glyphs;
}

TEST(ShippedCaptionFace, IsWhatTheSdlBackendReadsFromTheSameFont) {
    if (!fileExists(kPagella)) GTEST_SKIP() << "fonts-texgyre is not installed";
    ASSERT_EQ(platform::sdl::fontFileFor("Palatino Linotype"), kPagella)
        << "FONTCONFIG_FILE should name tests/web/pagella-fonts.conf";
    static CaptionOutlines fromFont;
    ASSERT_TRUE(platform::captionOutlines(fromFont));
    const CaptionOutlines& replayed = shipped();
    int drawn = 0;
    for (std::size_t code = 0; code < fromFont.size(); ++code) {
        const GlyphOutline &a = fromFont[code], &b = replayed[code];
        // Exact doubles: both flatten the same integers with the same builder.
        EXPECT_TRUE(a.points == b.points) << "code " << code;
        EXPECT_EQ(a.contourEnds, b.contourEnds) << "code " << code;
        EXPECT_EQ(a.advance, b.advance) << "code " << code;
        drawn += !a.contourEnds.empty();
    }
    EXPECT_EQ(drawn, 127) << "every code but the space has ink, the controls .notdef's";
}

// A glyph as fontTools reads it from the font, in font units.
struct Reference {
    int code;
    std::size_t contours;
    int advance;
    double left, bottom, right, top; // the curves' own extremes
    double area;                     // signed, counter-clockwise positive
};

// Printed by tests/platform/caption_face_table.py from texgyrepagella-regular.otf.
constexpr Reference kReferences[] = {
    {0, 2, 500, 50, 0, 450, 484, 78400.000},       // .notdef, for codes 0-31 and 127
    {' ', 0, 250, 0, 0, 0, 0, 0.000},              // space
    {'%', 5, 840, 39, -20, 802, 709, 113616.600},  // percent
    {'&', 3, 778, 43, -20, 753, 689, 167498.350},  // ampersand
    {'8', 3, 500, 30, -20, 464, 689, 119170.700},  // eight
    {'B', 3, 611, 26, -3, 576, 692, 157675.100},   // B
    {'H', 1, 832, 22, -3, 810, 692, 176527.500},   // H
    {'Q', 2, 786, 22, -176, 764, 709, 188754.250}, // Q
    {'g', 3, 556, 32, -283, 544, 469, 135952.150}, // g
    {'i', 2, 287, 21, -3, 271, 642, 55043.700},    // i
    {'o', 2, 546, 32, -20, 514, 469, 87758.350},   // o
};

void PrintTo(const Reference& reference, std::ostream* out) {
    *out << "code " << reference.code;
}

class ShippedGlyph : public ::testing::TestWithParam<Reference> {};

// The polygon's corners lie on the curves and its edges within a font unit of them, so its box
// lies inside the curves' box by at most a unit, and its area differs from theirs by at most its
// perimeter times a unit. A lost contour, a wrong scale or a reversed direction shows here.
TEST_P(ShippedGlyph, AgreesWithTheFontReadByAnotherProgram) {
    const Reference& expected = GetParam();
    const GlyphOutline& glyph = shipped()[std::size_t(expected.code)];
    EXPECT_EQ(glyph.contourEnds.size(), expected.contours);
    EXPECT_EQ(glyph.advance * kUnitsPerEm, expected.advance);
    if (glyph.points.empty()) {
        EXPECT_EQ(expected.area, 0);
        return;
    }
    double left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;
    double area = 0, perimeter = 0;
    std::size_t begin = 0;
    for (const int endPoint : glyph.contourEnds) {
        const std::size_t end = std::size_t(endPoint);
        for (std::size_t i = begin; i < end; ++i) {
            const std::size_t j = i + 1 < end ? i + 1 : begin;
            const double x0 = glyph.points[2 * i] * kUnitsPerEm,
                         y0 = glyph.points[2 * i + 1] * kUnitsPerEm;
            const double x1 = glyph.points[2 * j] * kUnitsPerEm,
                         y1 = glyph.points[2 * j + 1] * kUnitsPerEm;
            left = std::min(left, x0), right = std::max(right, x0);
            bottom = std::min(bottom, y0), top = std::max(top, y0);
            area += (x0 * y1 - x1 * y0) / 2;
            perimeter += std::hypot(x1 - x0, y1 - y0);
        }
        begin = end;
    }
    constexpr double kRounding = 1e-9, kUnit = 1 + kRounding;
    EXPECT_GE(left, expected.left - kRounding);
    EXPECT_LE(left, expected.left + kUnit);
    EXPECT_GE(bottom, expected.bottom - kRounding);
    EXPECT_LE(bottom, expected.bottom + kUnit);
    EXPECT_LE(right, expected.right + kRounding);
    EXPECT_GE(right, expected.right - kUnit);
    EXPECT_LE(top, expected.top + kRounding);
    EXPECT_GE(top, expected.top - kUnit);
    EXPECT_NEAR(area, expected.area, perimeter * 1.0 + 0.001);
}

INSTANTIATE_TEST_SUITE_P(Table, ShippedGlyph, ::testing::ValuesIn(kReferences),
                         [](const ::testing::TestParamInfo<Reference>& row) {
                             return "code" + std::to_string(row.param.code);
                         });

TEST(ShippedCaptionFace, EveryCodeKeepsAllItsContours) {
    // Per code 0-127, as caption_face_table.py counts them.
    constexpr const char* kContours = "22222222222222222222222222222222022235311111111121112121"
                                      "32221212223121111111111212111111111111111221221312211112"
                                      "2211111111111112";
    for (std::size_t code = 0; code < 128; ++code)
        EXPECT_EQ(shipped()[code].contourEnds.size(), std::size_t(kContours[code] - '0'))
            << "code " << code;
}

TEST(SdlCaptionFace, UnreadableFileGivesNoOutlines) {
    static CaptionOutlines glyphs;
    glyphs['A'].points = {0, 0, 1, 0, 0, 1};
    glyphs['A'].contourEnds = {3};
    glyphs['A'].advance = 0.5;
    EXPECT_FALSE(platform::sdl::faceOutlines("/nonexistent/font.otf", glyphs));
    for (const GlyphOutline& glyph : glyphs) {
        EXPECT_TRUE(glyph.points.empty());
        EXPECT_TRUE(glyph.contourEnds.empty());
        EXPECT_EQ(glyph.advance, 0);
    }
}

} // namespace
