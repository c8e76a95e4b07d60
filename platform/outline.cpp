// The glyph outline builder both backends flatten with. The arithmetic is kept as the glyph
// lists have always done it (integer differences for the bend, Bernstein weights in doubles,
// the division by units per em last), so the flattened points are the same to the last bit
// whichever source the commands come from.
#include "outline.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr double kFlatnessFontUnits = 1.0;

void addPoint(OutlineBuilder& builder, double x, double y) {
    if (!builder.inContour) return; // nothing to attach it to before the first move
    builder.glyph->points.push_back(x / builder.unitsPerEm);
    builder.glyph->points.push_back(y / builder.unitsPerEm);
}

// Segments for a curve whose second derivative is at most `bend` long: straight pieces of a
// curve stray from it by at most bend * h^2 / 8 for a parameter step h.
int segmentsFor(double bend) {
    return std::max(1, int(std::ceil(std::sqrt(bend / (8 * kFlatnessFontUnits)))));
}

double length(double x, double y) {
    return std::sqrt(x * x + y * y);
}

void closeContour(OutlineBuilder& builder) {
    if (!builder.inContour) return;
    builder.inContour = false;
    std::vector<double>& points = builder.glyph->points;
    const std::size_t begin = builder.contourStart;
    std::size_t end = points.size() / 2;
    // A contour comes back to its start; the repeated point adds nothing.
    if (end - begin > 1 && points[2 * (end - 1)] == points[2 * begin] &&
        points[2 * (end - 1) + 1] == points[2 * begin + 1])
        --end;
    if (end - begin < 3) end = begin;
    points.resize(2 * end);
    if (end > begin) builder.glyph->contourEnds.push_back(int(end));
}

} // namespace

void beginOutline(OutlineBuilder& builder, GlyphOutline& glyph, double unitsPerEm) {
    glyph.points.clear();
    glyph.contourEnds.clear();
    builder = OutlineBuilder{};
    builder.glyph = &glyph;
    builder.unitsPerEm = unitsPerEm;
}

void outlineMoveTo(OutlineBuilder& builder, long x, long y) {
    closeContour(builder);
    builder.inContour = true;
    builder.contourStart = builder.glyph->points.size() / 2;
    addPoint(builder, double(x), double(y));
    builder.penX = x, builder.penY = y;
}

void outlineLineTo(OutlineBuilder& builder, long x, long y) {
    addPoint(builder, double(x), double(y));
    builder.penX = x, builder.penY = y;
}

void outlineConicTo(OutlineBuilder& builder, long cx, long cy, long x, long y) {
    const long fromX = builder.penX, fromY = builder.penY;
    const double bend = 2 * length(double(fromX - 2 * cx + x), double(fromY - 2 * cy + y));
    const int n = segmentsFor(bend);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, s = 1 - t;
        addPoint(builder, s * s * fromX + 2 * s * t * cx + t * t * x,
                 s * s * fromY + 2 * s * t * cy + t * t * y);
    }
    builder.penX = x, builder.penY = y;
}

void outlineCubicTo(OutlineBuilder& builder, long c1x, long c1y, long c2x, long c2y, long x,
                    long y) {
    const long fromX = builder.penX, fromY = builder.penY;
    const double bend =
        6 * std::max(length(double(fromX - 2 * c1x + c2x), double(fromY - 2 * c1y + c2y)),
                     length(double(c1x - 2 * c2x + x), double(c1y - 2 * c2y + y)));
    const int n = segmentsFor(bend);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, s = 1 - t;
        const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
        addPoint(builder, a * fromX + b * c1x + c * c2x + d * x,
                 a * fromY + b * c1y + c * c2y + d * y);
    }
    builder.penX = x, builder.penY = y;
}

void endOutline(OutlineBuilder& builder) {
    closeContour(builder);
}

} // namespace platform
