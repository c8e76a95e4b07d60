// Caption glyphs on SDL: fontconfig picks the face, FreeType gives each glyph's outline in
// font units, curves are flattened to within one font unit, and the GLU tessellator fills the
// contours (nonzero winding) into one display list per code, em square 1.0, z = 0, followed by
// the advance translation. Runs once at start-up, where it may allocate.
#include "glyphs.h"
#include "platform/platform.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <vector>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace platform::sdl {
namespace {

constexpr int kGlyphCount = 128;
constexpr double kFlatnessFontUnits = 1.0;

using Vertex = std::array<GLdouble, 3>;

// One glyph's contours as flat polygons, in em units.
struct Outline {
    double unitsPerEm = 1;
    std::vector<Vertex> points;
    std::vector<std::size_t> contourStarts;
    FT_Vector pen{};
};

void addPoint(Outline& outline, double x, double y) {
    outline.points.push_back({x / outline.unitsPerEm, y / outline.unitsPerEm, 0.0});
}

// Segments for a curve whose second derivative is at most `bend` long: straight pieces of a
// curve stray from it by at most bend * h^2 / 8 for a parameter step h.
int segmentsFor(double bend) {
    return std::max(1, int(std::ceil(std::sqrt(bend / (8 * kFlatnessFontUnits)))));
}

double length(double x, double y) {
    return std::sqrt(x * x + y * y);
}

int moveTo(const FT_Vector* to, void* user) {
    auto& outline = *static_cast<Outline*>(user);
    outline.contourStarts.push_back(outline.points.size());
    addPoint(outline, double(to->x), double(to->y));
    outline.pen = *to;
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    auto& outline = *static_cast<Outline*>(user);
    addPoint(outline, double(to->x), double(to->y));
    outline.pen = *to;
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto& outline = *static_cast<Outline*>(user);
    const FT_Vector from = outline.pen;
    const double bend = 2 * length(double(from.x - 2 * control->x + to->x),
                                   double(from.y - 2 * control->y + to->y));
    const int n = segmentsFor(bend);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, s = 1 - t;
        addPoint(outline, s * s * from.x + 2 * s * t * control->x + t * t * to->x,
                 s * s * from.y + 2 * s * t * control->y + t * t * to->y);
    }
    outline.pen = *to;
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto& outline = *static_cast<Outline*>(user);
    const FT_Vector from = outline.pen;
    const double bend =
        6 * std::max(length(double(from.x - 2 * c1->x + c2->x), double(from.y - 2 * c1->y + c2->y)),
                     length(double(c1->x - 2 * c2->x + to->x), double(c1->y - 2 * c2->y + to->y)));
    const int n = segmentsFor(bend);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, s = 1 - t;
        const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
        addPoint(outline, a * from.x + b * c1->x + c * c2->x + d * to->x,
                 a * from.y + b * c1->y + c * c2->y + d * to->y);
    }
    outline.pen = *to;
    return 0;
}

// Vertices the tessellator makes where contours cross; they must stay put until the glyph ends.
std::deque<Vertex> crossings;

void GLAPIENTRY beginPrimitive(GLenum mode) {
    glBegin(mode);
}
void GLAPIENTRY emitVertex(void* vertex) {
    glVertex3dv(static_cast<const GLdouble*>(vertex));
}
void GLAPIENTRY endPrimitive() {
    glEnd();
}
void GLAPIENTRY combine(GLdouble coords[3], void* [4], GLfloat[4], void** out) {
    crossings.push_back({coords[0], coords[1], coords[2]});
    *out = crossings.back().data();
}

GLUtesselator* newFiller() {
    GLUtesselator* tess = gluNewTess();
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0, 0, 1);
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(beginPrimitive));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(emitVertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(endPrimitive));
    gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(combine));
    return tess;
}

// Issues the filled outline as GL primitives (into the list being compiled).
void fill(GLUtesselator* tess, Outline& outline) {
    crossings.clear();
    outline.contourStarts.push_back(outline.points.size());
    gluTessBeginPolygon(tess, nullptr);
    for (std::size_t c = 0; c + 1 < outline.contourStarts.size(); ++c) {
        std::size_t begin = outline.contourStarts[c], end = outline.contourStarts[c + 1];
        // A contour comes back to its start; the repeated point adds nothing.
        if (end - begin > 1 && outline.points[end - 1] == outline.points[begin]) --end;
        if (end - begin < 3) continue;
        gluTessBeginContour(tess);
        for (std::size_t i = begin; i < end; ++i)
            gluTessVertex(tess, outline.points[i].data(), outline.points[i].data());
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
}

// Compiles one glyph's list; a glyph FreeType cannot load is left with its advance only.
void compileGlyph(FT_Face face, GLUtesselator* tess, unsigned code, unsigned list) {
    glNewList(list, GL_COMPILE);
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) == 0) {
        const double unitsPerEm = face->units_per_EM;
        if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            Outline outline;
            outline.unitsPerEm = unitsPerEm;
            const FT_Outline_Funcs walk{moveTo, lineTo, conicTo, cubicTo, 0, 0};
            FT_Outline_Decompose(&face->glyph->outline, &walk, &outline);
            fill(tess, outline);
        }
        glTranslatef(GLfloat(face->glyph->metrics.horiAdvance / unitsPerEm), 0, 0);
    }
    glEndList();
}

void leaveEmpty(unsigned base) {
    for (int code = 0; code < kGlyphCount; ++code) {
        glNewList(base + code, GL_COMPILE);
        glEndList();
    }
}

} // namespace

std::string fontFileFor(const char* family) {
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern || !FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) return file;
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

bool fillGlyphLists(const char* file, unsigned base) {
    FT_Library freetype = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&freetype) != 0) {
        leaveEmpty(base);
        return false;
    }
    if (FT_New_Face(freetype, file, 0, &face) != 0 || face->units_per_EM == 0) {
        FT_Done_FreeType(freetype);
        leaveEmpty(base);
        return false;
    }
    GLUtesselator* tess = newFiller();
    for (int code = 0; code < kGlyphCount; ++code)
        compileGlyph(face, tess, code, base + code);
    gluDeleteTess(tess);
    FT_Done_FreeType(freetype);
    return true;
}

} // namespace platform::sdl

namespace platform {

void buildGlyphLists(unsigned base) {
    constexpr const char* kFamily = "Palatino Linotype";
    const std::string file = sdl::fontFileFor(kFamily);
    if (sdl::fillGlyphLists(file.c_str(), base))
        std::fprintf(stderr, "caption font: %s\n", file.c_str());
    else
        std::fprintf(stderr, "caption font: none usable for \"%s\"; captions stay empty\n",
                     kFamily);
}

} // namespace platform
