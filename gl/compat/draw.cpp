// The compatibility layer's drawing, all of it fixed function: the time channel as the current
// colour, the full-screen pass as one glRectf, the glyphs as display lists placed with the
// modelview matrix, and the readback of the window.
#include "gl/draw.h"

#include "gl/gl.h"
#include "platform/platform.h"

namespace gl {

namespace {

constexpr GLsizei kGlyphCount = 128;

} // namespace

// The constant colour is interpolated unchanged, so every fragment reads value / 65535.
void setTimeChannel(std::uint16_t value) {
    glColor3us(value, 0, 0);
}

void drawFullScreen() {
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
}

void buildGlyphs() {
    const GLuint base = glGenLists(kGlyphCount);
    platform::buildGlyphLists(base);
    glListBase(base);
}

// Each list ends with its advance translation, so one call walks the pen along the text.
void drawGlyphs(const char* text, int count, const GlyphPlacement& p) {
    glLoadIdentity();
    glColor3ub(p.red, p.green, p.blue);
    glTranslatef(p.x, p.y, 0.0f);
    glScalef(p.scaleX, p.scaleY, 1.0f);
    if (p.turned) glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    glCallLists(count, GL_UNSIGNED_BYTE, text);
    glLoadIdentity();
}

void readRGB(int width, int height, std::uint8_t* rgb) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

} // namespace gl
