// The caption glyph builder's halves, apart so each can be driven alone: finding the font file
// for a family, reading a font file's outlines, and filling the 128 glyph lists from outlines.
#pragma once

#include "platform/outline.h"

#include <string>

namespace platform::sdl {

// The font file fontconfig gives for `family` (its substitute where the family is absent),
// or "" when there is none.
std::string fontFileFor(const char* family);

// The outlines of codes 0-127 of the face in `file`, flattened by the shared builder from
// FreeType's unscaled outlines. A glyph FreeType cannot load keeps no contours and no advance.
// A file that cannot be read leaves all 128 empty and returns false.
bool faceOutlines(const char* file, CaptionOutlines& glyphs);

// Fills lists base .. base+127 with `glyphs`, tessellated: filled outlines in z = 0, em square
// 1.0, each list ending with its advance translation.
void fillGlyphLists(const CaptionOutlines& glyphs, unsigned base);

// Both of the above for the face in `file`. A file that cannot be read leaves all 128 lists
// empty and returns false.
bool fillGlyphLists(const char* file, unsigned base);

} // namespace platform::sdl
