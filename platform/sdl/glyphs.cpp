// placeholder, replaced by the outline glyph builder
#include "platform/platform.h"
namespace platform {
void buildGlyphLists(unsigned) {}
} // namespace platform
