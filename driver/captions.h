// Captions: byte strings drawn with the GL layer's glyphs at a pen position in normalised device
// coordinates, an em height and a colour; and every caption cue of the timeline as data.
// Needs gl::buildGlyphs() run; allocates nothing.
#pragma once

#include <climits>
#include <cstdint>

namespace driver {

struct Colour {
    std::uint8_t red, green, blue;
};

// Draws `text` from pen position (x, y) with an em square `scale` units tall and as many
// pixels wide as tall. A one-byte text is turned a quarter turn counter-clockwise about the pen.
void drawCaption(float x, float y, const char* text, float scale, Colour colour);

// A caption at a fixed place, drawn while after < T < before for its scene-local time T.
struct FixedCue {
    const char* text;
    float x, y, scale;
    Colour colour;
    int after = INT_MIN;
    int before = INT_MAX;
};

bool cueShown(const FixedCue& cue, int localTime);

inline constexpr int kChartCaptionCount = 13;
extern const FixedCue kTitle;
extern const FixedCue kSubtitle;
extern const FixedCue kChartCaptions[kChartCaptionCount];

// A line of a text block: its baseline lies `offset` below the block origin.
struct BlockLine {
    const char* text;
    float x;
    double offset;
    float scale;
};

// Lines that scroll up together: the origin rises by 1/divisor per timeline unit.
struct TextBlock {
    int divisor;
    Colour colour;
    const BlockLine* lines;
    int lineCount;
};

extern const TextBlock kFirstTextBlock;
extern const TextBlock kSecondTextBlock;
extern const TextBlock kCreditsBlock;

// The block origin at scene-local time T: T in single precision divided by the divisor,
// 0.3 taken off in double precision, the result rounded to single precision.
float blockOrigin(int localTime, int divisor);

// A line's baseline: the offset taken off the origin in double precision, rounded to single.
float lineY(float origin, double offset);

void drawFixedCue(const FixedCue& cue, int localTime);
void drawChartCaptions(int localTime);
void drawTextBlock(const TextBlock& block, int localTime);

} // namespace driver
