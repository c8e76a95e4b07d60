// Writes the browser build's caption face (platform/web/caption_face.inc) from a font file: for
// codes 0-127, the glyph's advance and its outline as FreeType decomposes it without scaling,
// integers in font units, and the face's units per em. The browser replays these commands
// through the same builder the SDL backend feeds from FreeType, so both flatten alike.
// Usage: caption_outlines FONT OUT.inc
// Exit status 0 when written, 1 on an unreadable face, a value out of range or a write error
// (and then OUT is not left half-written under its name).
#include <cstdio>
#include <cstring>
#include <ft2build.h>
#include <string>
#include <vector>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

namespace {

constexpr int kGlyphCount = 128;
// The command codes of the data; 0 ends a glyph.
enum Command : int { kEnd = 0, kMove = 1, kLine = 2, kConic = 3, kCubic = 4 };

struct Recording {
    std::vector<long> values;
    bool outOfRange = false;
};

void put(Recording& out, long value) {
    if (value < -32768 || value > 32767) out.outOfRange = true; // stored as 16-bit integers
    out.values.push_back(value);
}

void putPoint(Recording& out, const FT_Vector* point) {
    put(out, point->x);
    put(out, point->y);
}

int moveTo(const FT_Vector* to, void* user) {
    auto& out = *static_cast<Recording*>(user);
    put(out, kMove);
    putPoint(out, to);
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    auto& out = *static_cast<Recording*>(user);
    put(out, kLine);
    putPoint(out, to);
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto& out = *static_cast<Recording*>(user);
    put(out, kConic);
    putPoint(out, control);
    putPoint(out, to);
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto& out = *static_cast<Recording*>(user);
    put(out, kCubic);
    putPoint(out, c1);
    putPoint(out, c2);
    putPoint(out, to);
    return 0;
}

// The advance and commands of one code, as the SDL backend reads it: a glyph FreeType cannot
// load has advance 0 and no commands, one that is no outline its advance alone.
void recordGlyph(FT_Face face, unsigned code, Recording& out) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) {
        put(out, 0);
        put(out, kEnd);
        return;
    }
    put(out, face->glyph->metrics.horiAdvance);
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        const FT_Outline_Funcs walk{moveTo, lineTo, conicTo, cubicTo, 0, 0};
        FT_Outline_Decompose(&face->glyph->outline, &walk, &out);
    }
    put(out, kEnd);
}

// An English name of the face from its name table (as ASCII), or "" when it has none.
std::string faceName(FT_Face face, FT_UShort id) {
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != id) continue;
        std::string text;
        if (name.platform_id == TT_PLATFORM_MICROSOFT && name.language_id == 0x409) {
            for (FT_UInt k = 0; k + 1 < name.string_len; k += 2) // UTF-16BE
                text += name.string[k] == 0 && name.string[k + 1] < 128 ? char(name.string[k + 1])
                                                                        : '?';
            return text;
        }
    }
    return "";
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeData(std::FILE* file, FT_Face face, const std::string& fontPath,
               const std::vector<Recording>& glyphs) {
    const std::string version = faceName(face, TT_NAME_ID_VERSION_STRING);
    std::fprintf(file, "// The browser's caption face: %s %s (%s),\n",
                 face->family_name ? face->family_name : "?",
                 face->style_name ? face->style_name : "?", version.c_str());
    std::fprintf(file,
                 "// codes 0-127, outlines extracted from %s and recast as data:\n"
                 "// a modified form of the face, not the font (see caption_face.LICENSE).\n",
                 baseName(fontPath).c_str());
    std::fprintf(file, "%s",
                 "// Written by tools/caption_outlines; do not edit.\n"
                 "// Per code: the advance, then commands up to a 0: 1 x y (move), 2 x y (line),\n"
                 "// 3 cx cy x y (conic), 4 c1x c1y c2x c2y x y (cubic), all in font units as\n"
                 "// FreeType decomposes the unscaled outline.\n");
    std::fprintf(file, "constexpr int kCaptionFaceUnitsPerEm = %d;\n", int(face->units_per_EM));
    std::fprintf(file, "constexpr std::int16_t kCaptionFace[] = {\n");
    for (int code = 0; code < kGlyphCount; ++code) {
        if (code > 32 && code < 127)
            std::fprintf(file, "    // %d '%c'\n", code, char(code));
        else
            std::fprintf(file, "    // %d\n", code);
        std::string line = "   ";
        for (const long value : glyphs[std::size_t(code)].values) {
            // Formatted in place: GCC 12 at -O3 warns falsely about a chain of + on strings.
            char item[24];
            std::snprintf(item, sizeof item, " %ld,", value);
            if (line.size() + std::strlen(item) > 100) {
                std::fprintf(file, "%s\n", line.c_str());
                line = "   ";
            }
            line += item;
        }
        std::fprintf(file, "%s\n", line.c_str());
    }
    std::fprintf(file, "};\n");
    return std::ferror(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: caption_outlines FONT OUT.inc\n");
        return 2;
    }
    const std::string fontPath = argv[1], outPath = argv[2];
    FT_Library freetype = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&freetype) != 0 || FT_New_Face(freetype, argv[1], 0, &face) != 0 ||
        face->units_per_EM == 0) {
        std::fprintf(stderr, "caption_outlines: %s is no face FreeType can read\n", argv[1]);
        return 1;
    }
    std::vector<Recording> glyphs(kGlyphCount);
    bool inRange = face->units_per_EM <= 32767;
    for (int code = 0; code < kGlyphCount; ++code) {
        recordGlyph(face, unsigned(code), glyphs[std::size_t(code)]);
        inRange = inRange && !glyphs[std::size_t(code)].outOfRange;
    }
    if (!inRange) {
        std::fprintf(stderr, "caption_outlines: %s has values beyond 16 bits\n", argv[1]);
        return 1;
    }
    const std::string partPath = outPath + ".part";
    std::FILE* file = std::fopen(partPath.c_str(), "wb");
    bool written = file && writeData(file, face, fontPath, glyphs);
    if (file) written = std::fclose(file) == 0 && written;
    written = written && std::rename(partPath.c_str(), outPath.c_str()) == 0;
    FT_Done_FreeType(freetype);
    if (!written) {
        std::remove(partPath.c_str());
        std::fprintf(stderr, "caption_outlines: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}
