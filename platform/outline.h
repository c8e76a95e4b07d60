// Caption glyphs as data: each glyph's flat filled contours and its advance, em square 1.0, for
// a GL layer that fills the contours itself (stencil and cover) and for the glyph lists of the
// compatibility layer alike. The backends give the outlines their own way (a system font, or
// outlines shipped with the program) and flatten them with the one builder below, so every
// layer fills exactly the same polygons.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace platform {

// One caption glyph: flat filled contours (nonzero winding), em square 1.0, and its advance.
struct GlyphOutline {
    std::vector<double> points;   // x, y pairs in em units
    std::vector<int> contourEnds; // per contour: one past its last point (index into points/2)
    double advance = 0;           // in em units
};
using CaptionOutlines = std::array<GlyphOutline, 128>; // codes 0-127

// The caption face's outlines; false (and all empty) when no face is usable. Runs at start-up,
// where it may allocate; says on stderr which face it took, where the backend has a choice.
bool captionOutlines(CaptionOutlines& glyphs);

// Flattens one glyph given as a font's drawing commands (move, line, conic and cubic, in font
// units) into a GlyphOutline. Curves are cut into straight pieces that stray at most one font
// unit from them; a contour's closing point that repeats its start is dropped, and so is a
// contour of fewer than three points, which encloses nothing.
struct OutlineBuilder {
    GlyphOutline* glyph = nullptr;
    double unitsPerEm = 1;
    long penX = 0, penY = 0;
    std::size_t contourStart = 0; // first point of the open contour, counted in pairs
    bool inContour = false;
};

// Starts `glyph` afresh (no contours, advance kept) with the face's units per em.
void beginOutline(OutlineBuilder& builder, GlyphOutline& glyph, double unitsPerEm);
void outlineMoveTo(OutlineBuilder& builder, long x, long y);
void outlineLineTo(OutlineBuilder& builder, long x, long y);
void outlineConicTo(OutlineBuilder& builder, long cx, long cy, long x, long y);
void outlineCubicTo(OutlineBuilder& builder, long c1x, long c1y, long c2x, long c2y, long x,
                    long y);
// Closes the last contour.
void endOutline(OutlineBuilder& builder);

} // namespace platform
