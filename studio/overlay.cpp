// Overlay text through the GL layer's caption glyphs, which start-up has built already: no font
// of its own. The band behind the text is blended half dark over the picture.
#include "studio/overlay.h"

#include "gl/draw.h"
#include "gl/gl.h"
#include "gl/procs.h"

#include <algorithm>

namespace studio {
namespace {

constexpr float kLineHeight = 0.075f; // in normalised device coordinates of the picture
constexpr float kEm = 0.05f;
constexpr float kLeft = -0.98f;
constexpr std::size_t kMostColumns = 140;

// Bytes the caption glyphs cover; anything else shows as a space.
std::string printable(const std::string& line) {
    std::string out = line.substr(0, kMostColumns);
    for (char& c : out)
        if (c < ' ' || c > '~') c = ' ';
    // A one-byte caption is drawn turned; a trailing space keeps a short line upright.
    if (out.size() < 2) out += "  ";
    return out;
}

void dimBand(float bottom, float top) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.65f);
    glRectf(-1.0f, bottom, 1.0f, top);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
}

} // namespace

void drawLines(const std::vector<std::string>& lines, Corner corner) {
    if (lines.empty()) return;
    gl::UseProgram(0);
    const float height = kLineHeight * static_cast<float>(lines.size()) + 0.03f;
    const float top = corner == Corner::Top ? 1.0f : -1.0f + height;
    dimBand(top - height, top);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string text = printable(lines[i]);
        const float baseline = top - kLineHeight * static_cast<float>(i + 1);
        gl::drawGlyphs(text.c_str(), static_cast<int>(text.size()),
                       {kLeft, baseline, kEm * 1080.0f / 1920.0f, kEm, false, 255, 255, 255});
    }
}

std::vector<std::string> splitLines(const std::string& text, std::size_t most) {
    std::vector<std::string> lines;
    std::size_t from = 0, total = 0;
    while (from < text.size()) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        if (end > from) {
            if (lines.size() < most) lines.push_back(text.substr(from, end - from));
            ++total;
        }
        from = end + 1;
    }
    if (total > lines.size())
        lines.back() = "... " + std::to_string(total - lines.size() + 1) + " more lines";
    return lines;
}

} // namespace studio
