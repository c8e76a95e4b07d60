// Caption glyphs on SDL: fontconfig picks the face, FreeType gives each glyph's outline in
// font units, the shared builder (platform/outline.h) flattens it, and the GLU tessellator fills
// the contours (nonzero winding) into one display list per code, em square 1.0, z = 0, followed
// by the advance translation. Runs once at start-up, where it may allocate.
#include "glyphs.h"
#include "platform/outline.h"
#include "platform/platform.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <array>
#include <cstdio>
#include <deque>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <vector>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace platform::sdl {
namespace {

// Codes 0 to 127 each get one outline and one display list, at base + code.
constexpr int kGlyphCount = 128;
constexpr const char* kFamily = "Palatino Linotype";

using Vertex = std::array<GLdouble, 3>;

OutlineBuilder& builderOf(void* user) {
    return *static_cast<OutlineBuilder*>(user);
}

// FreeType's outline walk calls these four with unscaled font units, since glyphs load with
// FT_LOAD_NO_SCALE; returning 0 lets the walk go on.
int moveTo(const FT_Vector* to, void* user) {
    outlineMoveTo(builderOf(user), to->x, to->y);
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    outlineLineTo(builderOf(user), to->x, to->y);
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    outlineConicTo(builderOf(user), control->x, control->y, to->x, to->y);
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    outlineCubicTo(builderOf(user), c1->x, c1->y, c2->x, c2->y, to->x, to->y);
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
// A deque's push_back never moves elements already stored, so pointers handed out for earlier
// crossings stay valid until fill clears the deque for the next glyph.
void GLAPIENTRY combine(GLdouble coords[3], void* [4], GLfloat[4], void** out) {
    crossings.push_back({coords[0], coords[1], coords[2]});
    *out = crossings.back().data();
}

GLUtesselator* newFiller() {
    GLUtesselator* tess = gluNewTess();
    // With nonzero winding, overlapping contours fill as one, and a hole is left only where a
    // contour winds the other way.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0, 0, 1);
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(beginPrimitive));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(emitVertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(endPrimitive));
    gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(combine));
    return tess;
}

// Issues the filled outline as GL primitives (into the list being compiled). The tessellator
// keeps pointers to the vertices until the polygon ends, so they live in `vertices` till then.
void fill(GLUtesselator* tess, const GlyphOutline& glyph, std::vector<Vertex>& vertices) {
    crossings.clear();
    vertices.clear();
    // Points are x,y pairs, and an odd trailing value is ignored. Every vertex is pushed before
    // the first gluTessVertex, so the vector never reallocates while the tessellator holds
    // pointers into it.
    for (std::size_t i = 0; i + 1 < glyph.points.size(); i += 2)
        vertices.push_back({glyph.points[i], glyph.points[i + 1], 0.0});
    gluTessBeginPolygon(tess, nullptr);
    std::size_t begin = 0;
    // contourEnds are exclusive ends in vertex indices, and each must be no less than the previous
    // one and no more than the vertex count. For example, ends {4, 7} give contours 0..3 and 4..6.
    for (const int end : glyph.contourEnds) {
        gluTessBeginContour(tess);
        for (std::size_t i = begin; i < std::size_t(end); ++i)
            gluTessVertex(tess, vertices[i].data(), vertices[i].data());
        gluTessEndContour(tess);
        begin = std::size_t(end);
    }
    gluTessEndPolygon(tess);
}

// One glyph's outline from the face; a glyph FreeType cannot load is left without either.
void readGlyph(FT_Face face, unsigned code, GlyphOutline& glyph) {
    OutlineBuilder builder;
    // The glyph is reset before the load is tried, so a glyph that fails to load keeps no contours
    // and an advance of 0.
    beginOutline(builder, glyph, double(face->units_per_EM));
    glyph.advance = 0;
    // A code the face lacks maps to glyph index 0, the face's fallback glyph, which is then loaded
    // like any other.
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) return;
    const double unitsPerEm = face->units_per_EM;
    // A glyph that is not an outline, such as a bitmap, keeps its advance but draws nothing.
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        const FT_Outline_Funcs walk{moveTo, lineTo, conicTo, cubicTo, 0, 0};
        FT_Outline_Decompose(&face->glyph->outline, &walk, &builder);
        endOutline(builder);
    }
    // The advance is measured in ems. For example, a horiAdvance of 1024 with 2048 units per em
    // gives 0.5.
    glyph.advance = face->glyph->metrics.horiAdvance / unitsPerEm;
}

void clearAll(CaptionOutlines& glyphs) {
    for (GlyphOutline& glyph : glyphs)
        glyph = GlyphOutline{};
}

// Empty lists keep every name from base to base+127 valid when there is no font: calling one draws
// nothing and does not move the pen.
void leaveEmpty(unsigned base) {
    for (int code = 0; code < kGlyphCount; ++code) {
        glNewList(base + code, GL_COMPILE);
        glEndList();
    }
}

} // namespace

std::string fontFileFor(const char* family) {
    std::string file;
    // This follows fontconfig's usual order of parse, config substitution, default substitution,
    // then match. The match may be a substitute family, and any failure returns an empty string.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern) return file;
    if (!FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) {
        FcPatternDestroy(pattern);
        return file;
    }
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    // The path points into `match`, so it is copied into the string before `match` is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

bool faceOutlines(const char* file, CaptionOutlines& glyphs) {
    clearAll(glyphs);
    FT_Library freetype = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&freetype) != 0) return false;
    // A units_per_EM of 0 is refused because readGlyph divides the advance by it.
    if (FT_New_Face(freetype, file, 0, &face) != 0 || face->units_per_EM == 0) {
        FT_Done_FreeType(freetype);
        return false;
    }
    for (int code = 0; code < kGlyphCount; ++code)
        readGlyph(face, unsigned(code), glyphs[std::size_t(code)]);
    // Freeing the library also frees the face opened from it.
    FT_Done_FreeType(freetype);
    return true;
}

void fillGlyphLists(const CaptionOutlines& glyphs, unsigned base) {
    GLUtesselator* tess = newFiller();
    std::vector<Vertex> vertices;
    for (int code = 0; code < kGlyphCount; ++code) {
        const GlyphOutline& glyph = glyphs[std::size_t(code)];
        glNewList(base + code, GL_COMPILE);
        fill(tess, glyph, vertices);
        // Each list ends by moving the pen along by its advance, so calling lists one after
        // another lays out a line of text.
        glTranslatef(GLfloat(glyph.advance), 0, 0);
        glEndList();
    }
    gluDeleteTess(tess);
}

bool fillGlyphLists(const char* file, unsigned base) {
    CaptionOutlines glyphs;
    if (!faceOutlines(file, glyphs)) {
        leaveEmpty(base);
        return false;
    }
    fillGlyphLists(glyphs, base);
    return true;
}

} // namespace platform::sdl

namespace platform {

bool captionOutlines(CaptionOutlines& glyphs) {
    // When the family is missing, fontconfig's substitute is tried. The chosen file, or the lack
    // of one, is reported on stderr.
    const std::string file = sdl::fontFileFor(sdl::kFamily);
    if (sdl::faceOutlines(file.c_str(), glyphs)) {
        std::fprintf(stderr, "caption font: %s\n", file.c_str());
        return true;
    }
    std::fprintf(stderr, "caption font: none usable for \"%s\"; captions stay empty\n",
                 sdl::kFamily);
    return false;
}

// Exactly one of the two branches compiles all 128 lists, so every name from base to base+127
// exists afterwards.
void buildGlyphLists(unsigned base) {
    CaptionOutlines glyphs;
    if (captionOutlines(glyphs))
        sdl::fillGlyphLists(glyphs, base);
    else
        sdl::leaveEmpty(base);
}

} // namespace platform
