// The caption draw and the cue tables. The texts are the intro's own, byte for byte (two lines
// end in a space that only advances the pen). A text block draws every line every frame; lines
// off the screen are clipped by the viewport.
#include "driver/captions.h"

#include "gl/draw.h"

#include <cstring>

namespace driver {

void drawCaption(float x, float y, const char* text, float scale, Colour colour) {
    // The em square is scale tall in y; across, the 1080/1920 aspect keeps the glyphs' shape.
    const float sx = static_cast<float>(static_cast<double>(scale) * 1080.0 / 1920.0);
    const int n = static_cast<int>(std::strlen(text));
    gl::drawGlyphs(text, n, {x, y, sx, scale, n == 1, colour.red, colour.green, colour.blue});
}

bool cueShown(const FixedCue& cue, int localTime) {
    return cue.after < localTime && localTime < cue.before;
}

namespace {

constexpr Colour kGrey{200, 200, 200};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kTextGreen{100, 200, 90};

} // namespace

const FixedCue kTitle{"Tarvaxen", -0.92f, -0.2f, 1.1f, kGrey};
const FixedCue kSubtitle{"the long-awaited first production of the famous group", -0.85f, -0.1f,
                         0.17f, kGrey};

// Group names pile up along the bottom; the value labels replace one another, and at each
// switch-over time none of them shows.
const FixedCue kChartCaptions[kChartCaptionCount] = {
    {"Fact check: which famous group is greeted the most, compared to their productivity?", -0.8f,
     0.7f, 0.1f, kGrey},
    {"#Releases", 0.7f, -0.6f, 0.1f, kGrey},
    {"Greets/Release", -0.9f, 0.5f, 0.1f, kGrey},
    {"Brenvalis", 0.35f, -0.7f, 0.1f, {51, 51, 255}, 1500},
    {"10", -0.85f, 0.3f, 0.1f, kWhite, 1500, 3000},
    {"Ostrevanne", -0.05f, -0.7f, 0.1f, {255, 51, 51}, 3000},
    {"100", -0.88f, 0.3f, 0.1f, kWhite, 3000, 4300},
    {"VOQ", -0.2f, -0.7f, 0.1f, {51, 255, 51}, 4300},
    {"1000", -0.9f, 0.3f, 0.1f, kWhite, 4300, 5100},
    {"Tandro Mesk", -0.55f, -0.7f, 0.1f, {204, 204, 51}, 5100},
    {"1000000", -0.95f, 0.3f, 0.1f, kWhite, 5100, 6000},
    {"And you", -0.8f, -0.7f, 0.11f, {51, 204, 204}, 6000},
    {"8", -0.8f, 0.3f, 0.1f, kWhite, 6000}, // the one turned caption
};

namespace {

constexpr BlockLine kFirstTextLines[] = {
    {"Unfortunately we had to break our", -0.7f, 0.7, 0.2f},
    {"winning streak of being greeted", -0.7f, 0.9, 0.2f},
    {"without releases because of the ", -0.7f, 1.1, 0.2f},
    {"fine chaps of Dovra Quel, who", -0.7f, 1.3, 0.2f},
    {"promised to break our legs(*) if we", -0.7f, 1.5, 0.2f},
    {"did not release a 64K at Korrvane.", -0.7f, 1.7, 0.2f},
    {"(* dramatization based on a TRUE story).", -0.2f, 2.1, 0.12f},
};

constexpr BlockLine kSecondTextLines[] = {
    {"And now, feast your eyes on this:", -0.7f, 0.7, 0.18f},
    {"A path-traced scene with volumetric", -0.7f, 0.9, 0.18f},
    {"lighting, motion blur, diffuse", -0.7f, 1.1, 0.18f},
    {"reflections, and physically correct", -0.7f, 1.3, 0.18f},
    {"chromatic abberation.", -0.7f, 1.5, 0.18f},
};

constexpr BlockLine kCreditsLines[] = {
    {"Greetings fly out to all", -0.44f, 0.7, 0.2f},
    {"sizecoders, everyone ", -0.42f, 0.9, 0.2f},
    {"at Korrvane 2018", -0.32f, 1.1, 0.2f},
    {"and you!", -0.18f, 1.3, 0.2f},
    {"Lack of code: Mede Varo", -0.4f, 1.6, 0.2f},
    {"Lack of design: Quonn", -0.4f, 1.8, 0.2f},
    {"Music pilfered from Drevol/Hastume", -0.6f, 2.0, 0.2f},
};

template <int N> constexpr TextBlock textBlock(int divisor, const BlockLine (&lines)[N]) {
    return {divisor, kTextGreen, lines, N};
}

} // namespace

const TextBlock kFirstTextBlock = textBlock(1600, kFirstTextLines);
const TextBlock kSecondTextBlock = textBlock(1600, kSecondTextLines);
const TextBlock kCreditsBlock = textBlock(1500, kCreditsLines);

float blockOrigin(int localTime, int divisor) {
    const float rise = static_cast<float>(localTime) / static_cast<float>(divisor);
    return static_cast<float>(static_cast<double>(rise) - 0.3);
}

float lineY(float origin, double offset) {
    return static_cast<float>(static_cast<double>(origin) - offset);
}

void drawFixedCue(const FixedCue& cue, int localTime) {
    if (cueShown(cue, localTime)) drawCaption(cue.x, cue.y, cue.text, cue.scale, cue.colour);
}

void drawChartCaptions(int localTime) {
    for (const FixedCue& cue : kChartCaptions)
        drawFixedCue(cue, localTime);
}

void drawTextBlock(const TextBlock& block, int localTime) {
    const float origin = blockOrigin(localTime, block.divisor);
    for (int i = 0; i < block.lineCount; ++i) {
        const BlockLine& line = block.lines[i];
        drawCaption(line.x, lineY(origin, line.offset), line.text, line.scale, block.colour);
    }
}

} // namespace driver
