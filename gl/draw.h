// The drawing calls the modules above the GL layer make, as procedures of the layer: the time
// channel handed to the current program, the pass that covers the viewport, and the caption
// glyphs with their placement. The compatibility layer (gl/compat/) makes them with the fixed
// function (the current colour, glRectf, display lists and the modelview matrix); the GL ES
// layer (gl/es/) with a uniform, a full-screen triangle and glyph meshes. Both draw the same
// pixels. Main thread only, with the context current and gl::load() run.
#pragma once

#include <cstdint>

namespace gl {

// Hands `value` to the current program as its time channel: red of gl_Color, value / 65535,
// green and blue 0. Call after the program is made current.
void setTimeChannel(std::uint16_t value);

// Covers the viewport once with the current program.
void drawFullScreen();

// Builds the caption glyphs for codes 0-127 at start-up: the face's filled outlines, em square
// 1.0, each with its advance. No glyphs at all is not fatal: captions stay empty. Called again
// on a context that lost its objects (a browser's), it builds them all anew.
void buildGlyphs();

// Where and how a caption is drawn: the pen at (x, y) in normalised device coordinates, the em
// square scaled by (scaleX, scaleY), a quarter turn counter-clockwise about the pen when
// `turned`, in one flat colour.
struct GlyphPlacement {
    float x, y;
    float scaleX, scaleY;
    bool turned;
    std::uint8_t red, green, blue;
};

// Draws `count` bytes of `text` as glyphs, each advancing the pen by its width. Leaves program
// 0 current and nothing else changed.
void drawGlyphs(const char* text, int count, const GlyphPlacement& placement);

// Reads the block of width x height pixels at the origin of the bound read framebuffer as RGB
// bytes, rows packed, bottom row first. GL ES reads an RGBA framebuffer only as RGBA, so that
// layer reads four bytes a pixel and keeps three.
void readRGB(int width, int height, std::uint8_t* rgb);

} // namespace gl
