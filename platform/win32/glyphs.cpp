// Caption glyphs on Windows: the caption font selected into the window's device context and
// its outlines turned into filled GL display lists by the system. A missing face is replaced
// by the system's font mapper; failure leaves the lists empty, which draws nothing.
#include "backend.h"
#include "platform/platform.h"

namespace platform {

void buildGlyphLists(unsigned base) {
    // Height 120 and every other attribute at its default.
    HFONT font = CreateFontA(120, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, "Palatino Linotype");
    SelectObject(win32::deviceContext, font);
    // Deviation 0 flattens curves to one design unit; extrusion 0 keeps the glyphs flat.
    wglUseFontOutlinesW(win32::deviceContext, 0, 128, base, 0.0f, 0.0f, WGL_FONT_POLYGONS, nullptr);
}

} // namespace platform
