// The caption glyph builder's two halves, apart so each can be driven alone: finding the font
// file for a family, and filling the 128 glyph lists from a font file.
#pragma once

#include <string>

namespace platform::sdl {

// The font file fontconfig gives for `family` (its substitute where the family is absent),
// or "" when there is none.
std::string fontFileFor(const char* family);

// Fills lists base .. base+127 with the glyphs of codes 0-127 of the face in `file`: filled
// outlines in z = 0, em square 1.0, each list ending with its advance translation. A file
// that cannot be read leaves all 128 lists empty and returns false.
bool fillGlyphLists(const char* file, unsigned base);

} // namespace platform::sdl
