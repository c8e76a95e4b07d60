// The GL ES layer's drawing, for GL ES 3.0 and WebGL 2, which have no fixed function: the time
// channel is the current program's tarvaxen_Color uniform (the ES prelude names gl_Color so),
// the full-screen pass one triangle made from the vertex index, and the captions glyph outlines
// filled by stencil and cover. Each glyph's contours are drawn as triangle fans into the stencil
// buffer, counting up for one winding and down for the other, so a pixel whose count is not zero
// lies inside under the nonzero rule; a rectangle over the glyph then paints those pixels and
// clears the count. The pixels covered are the filled outline's, as the compatibility layer's
// tessellated glyphs cover them, with no triangulation of our own.
#include "gl/draw.h"

#include "gl/es/program.h"
#include "gl/gl.h"
#include "platform/outline.h"

#include <algorithm>
#include <array>
#include <vector>

namespace gl {
namespace {

constexpr int kGlyphCount = 128;

// The pen and the glyph's placement as columns of a 2x2 matrix and an offset, the way the
// compatibility layer's modelview matrix holds them.
constexpr const char* kCaptionVertex = R"(#version 300 es
layout(location = 0) in vec2 point;
uniform vec4 linear;
uniform vec2 pen;
void main()
{
    gl_Position = vec4(linear.xy * point.x + linear.zw * point.y + pen, 0.0, 1.0);
}
)";

constexpr const char* kCaptionFragment = R"(#version 300 es
precision highp float;
uniform vec4 colour;
out vec4 fragment;
void main()
{
    fragment = colour;
}
)";

// One glyph in the vertex buffer: its contours as fans, then the four corners of its box.
struct GlyphMesh {
    int firstContour = 0, contourCount = 0; // rows of Layer::contours
    int coverFirst = 0;                     // four vertices, a triangle strip
    float advance = 0;
};

struct Contour {
    int first, count;
};

struct Layer {
    GLuint fullScreenArray = 0;
    GLuint glyphArray = 0;
    GLuint captionProgram = 0;
    GLint linearAt = -1, penAt = -1, colourAt = -1;
    std::array<GlyphMesh, kGlyphCount> glyphs{};
    std::vector<Contour> contours;
};

Layer layer;

// Where each program keeps its time channel, found on first use; program names are small.
struct TimeChannels {
    static constexpr unsigned kPrograms = 256;
    std::array<GLint, kPrograms> location{};
    std::array<bool, kPrograms> known{};
};

TimeChannels timeChannels;

GLint timeChannelOf(GLuint program) {
    if (program >= TimeChannels::kPrograms) return glGetUniformLocation(program, "tarvaxen_Color");
    if (!timeChannels.known[program]) {
        timeChannels.location[program] = glGetUniformLocation(program, "tarvaxen_Color");
        timeChannels.known[program] = true;
    }
    return timeChannels.location[program];
}

GLuint fullScreenArray() {
    if (!layer.fullScreenArray) glGenVertexArrays(1, &layer.fullScreenArray);
    return layer.fullScreenArray;
}

// Appends one glyph's fans and cover box to `points` (x, y pairs) and records where they are.
void appendGlyph(const platform::GlyphOutline& outline, std::vector<float>& points,
                 GlyphMesh& mesh) {
    mesh.advance = static_cast<float>(outline.advance);
    mesh.firstContour = static_cast<int>(layer.contours.size());
    float left = 0, right = 0, bottom = 0, top = 0;
    int start = 0;
    for (const int end : outline.contourEnds) {
        layer.contours.push_back({static_cast<int>(points.size() / 2), end - start});
        for (int i = start; i < end; ++i) {
            const float x = static_cast<float>(outline.points[2 * std::size_t(i)]);
            const float y = static_cast<float>(outline.points[2 * std::size_t(i) + 1]);
            if (i == 0) left = right = x, bottom = top = y;
            left = std::min(left, x), right = std::max(right, x);
            bottom = std::min(bottom, y), top = std::max(top, y);
            points.insert(points.end(), {x, y});
        }
        start = end;
    }
    mesh.contourCount = static_cast<int>(layer.contours.size()) - mesh.firstContour;
    mesh.coverFirst = static_cast<int>(points.size() / 2);
    points.insert(points.end(), {left, bottom, right, bottom, left, top, right, top});
}

void buildCaptionProgram() {
    layer.captionProgram = es::linkProgram("caption", kCaptionVertex, {kCaptionFragment});
    layer.linearAt = glGetUniformLocation(layer.captionProgram, "linear");
    layer.penAt = glGetUniformLocation(layer.captionProgram, "pen");
    layer.colourAt = glGetUniformLocation(layer.captionProgram, "colour");
}

void uploadGlyphs(const std::vector<float>& points) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glGenVertexArrays(1, &layer.glyphArray);
    glBindVertexArray(layer.glyphArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(float)),
                 points.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(fullScreenArray());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Counts the glyph's windings into the stencil buffer, colour writes off.
void stencilGlyph(const GlyphMesh& mesh) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_INCR_WRAP);
    glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_DECR_WRAP);
    for (int c = 0; c < mesh.contourCount; ++c) {
        const Contour& contour = layer.contours[std::size_t(mesh.firstContour + c)];
        glDrawArrays(GL_TRIANGLE_FAN, contour.first, contour.count);
    }
}

// Paints where the count is not zero and sets it back to zero there.
void coverGlyph(const GlyphMesh& mesh) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    glDrawArrays(GL_TRIANGLE_STRIP, mesh.coverFirst, 4);
}

} // namespace

void setTimeChannel(std::uint16_t value) {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glUniform4f(timeChannelOf(static_cast<GLuint>(program)), static_cast<float>(value) / 65535.0f,
                0.0f, 0.0f, 1.0f);
}

void drawFullScreen() {
    glBindVertexArray(fullScreenArray());
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void buildGlyphs() {
    // Built again after a lost context: every name held is the lost context's, and the
    // program names the time channels were found for are not the new ones.
    layer = Layer{};
    timeChannels = TimeChannels{};
    buildCaptionProgram();
    static platform::CaptionOutlines outlines;
    platform::captionOutlines(outlines);
    std::vector<float> points;
    for (int code = 0; code < kGlyphCount; ++code)
        appendGlyph(outlines[std::size_t(code)], points, layer.glyphs[std::size_t(code)]);
    uploadGlyphs(points);
}

void drawGlyphs(const char* text, int count, const GlyphPlacement& p) {
    // The compatibility layer's modelview: translate, scale, then a quarter turn when turned.
    const float linear[4] = {p.turned ? 0.0f : p.scaleX, p.turned ? p.scaleY : 0.0f,
                             p.turned ? -p.scaleX : 0.0f, p.turned ? 0.0f : p.scaleY};
    glUseProgram(layer.captionProgram);
    glUniform4fv(layer.linearAt, 1, linear);
    glUniform4f(layer.colourAt, p.red / 255.0f, p.green / 255.0f, p.blue / 255.0f, 1.0f);
    glBindVertexArray(layer.glyphArray);
    glEnable(GL_STENCIL_TEST);
    float penX = p.x, penY = p.y;
    for (int i = 0; i < count; ++i) {
        const GlyphMesh& mesh = layer.glyphs[static_cast<unsigned char>(text[i]) % kGlyphCount];
        glUniform2f(layer.penAt, penX, penY);
        if (mesh.contourCount > 0) {
            stencilGlyph(mesh);
            coverGlyph(mesh);
        }
        // Each glyph's advance moves the pen along the placed x axis, as a translation in
        // the compatibility layer's matrix does.
        penX += linear[0] * mesh.advance;
        penY += linear[1] * mesh.advance;
    }
    glDisable(GL_STENCIL_TEST);
    glBindVertexArray(fullScreenArray());
    glUseProgram(0);
}

void readRGB(int width, int height, std::uint8_t* rgb) {
    static std::vector<std::uint8_t> rgba;
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (std::size_t p = 0; p < rgba.size() / 4; ++p)
        for (std::size_t c = 0; c < 3; ++c)
            rgb[3 * p + c] = rgba[4 * p + c];
}

} // namespace gl
