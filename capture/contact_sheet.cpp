// The contact sheet mode. Stills in the fluid window need the fluid's history: the stills are
// drawn in order, the fluid brought on to each one's t before it is drawn, so a fluid still shows
// what --frame t shows and the fluid runs once through the window up to the last fluid still.
// Labels come from a built-in 5x7 bitmap font, drawn at twice its size.
#include "capture/contact_sheet.h"

#include "capture/capture.h"
#include "capture/interrupt.h"
#include "capture/progress.h"
#include "capture/sequence.h"
#include "driver/frame.h"
#include "gl/draw.h"
#include "host/output.h"
#include "host/png.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace capture {

namespace {

constexpr int kShrink = kScreenWidth / kTileWidth;
constexpr int kGlyphWidth = 5, kGlyphHeight = 7, kGlyphScale = 2;
constexpr std::uint8_t kSheetGrey = 40;

// Rows of the 5x7 glyphs, top first, leftmost pixel in bit 4: the digits, then 't'.
constexpr std::uint8_t kDigitGlyphs[10][kGlyphHeight] = {
    {14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},  {14, 17, 1, 2, 4, 8, 31},
    {31, 2, 4, 2, 1, 17, 14},     {2, 6, 10, 18, 31, 2, 2}, {31, 16, 30, 1, 1, 17, 14},
    {6, 8, 16, 30, 17, 17, 14},   {31, 1, 2, 4, 8, 8, 8},   {14, 17, 17, 14, 17, 17, 14},
    {14, 17, 17, 15, 1, 2, 12}};
constexpr std::uint8_t kTGlyph[kGlyphHeight] = {8, 8, 28, 8, 8, 9, 6};

const std::uint8_t* glyphFor(char c) {
    if (c >= '0' && c <= '9') return kDigitGlyphs[c - '0'];
    return c == 't' ? kTGlyph : nullptr; // anything else is a space
}

void fillRect(Picture& p, int x, int y, int w, int h, std::uint8_t grey) {
    for (int row = y; row < y + h; ++row)
        std::fill_n(&p.rgb[3 * (static_cast<std::size_t>(row) * p.width + x)], 3 * w, grey);
}

// White text on a black box at (x, y), the box's top-left corner.
void drawLabel(Picture& p, int x, int y, const std::string& text) {
    constexpr int advance = (kGlyphWidth + 1) * kGlyphScale, pad = 3;
    const int width = static_cast<int>(text.size()) * advance - kGlyphScale + 2 * pad;
    fillRect(p, x, y, width, kGlyphHeight * kGlyphScale + 2 * pad, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t* glyph = glyphFor(text[i]);
        for (int gy = 0; glyph && gy < kGlyphHeight; ++gy)
            for (int gx = 0; gx < kGlyphWidth; ++gx)
                if (glyph[gy] >> (kGlyphWidth - 1 - gx) & 1)
                    fillRect(p, x + pad + static_cast<int>(i) * advance + gx * kGlyphScale,
                             y + pad + gy * kGlyphScale, kGlyphScale, kGlyphScale, 255);
    }
}

int tileX(int index) {
    return kSheetGap + index % kSheetColumns * (kTileWidth + kSheetGap);
}
int tileY(int index) {
    return kSheetGap + index / kSheetColumns * (kTileHeight + kSheetGap);
}

// The work of the stills in ascending order, counted as Progress counts it: each still, and
// each fluid step the stills need, the fluid running once up to the last still that shows it.
long sheetWork(const std::vector<int>& stills) {
    long steps = 0;
    for (const int t : stills)
        steps = std::max(steps, fluidStepsBefore(t));
    return steps + static_cast<long>(stills.size());
}

} // namespace

std::vector<int> stillTimes(int t0, int t1, int every) {
    std::vector<int> times;
    for (int t = t0; t <= t1; t += every)
        times.push_back(t);
    return times;
}

Picture emptySheet(int stills) {
    Picture sheet;
    const int columns = std::min(stills, kSheetColumns);
    const int rows = (stills + kSheetColumns - 1) / kSheetColumns;
    sheet.width = kSheetGap + columns * (kTileWidth + kSheetGap);
    sheet.height = kSheetGap + rows * (kTileHeight + kSheetGap);
    sheet.rgb.assign(3 * static_cast<std::size_t>(sheet.width) * sheet.height, kSheetGrey);
    return sheet;
}

void placeStill(Picture& sheet, int index, const std::uint8_t* frameBottomFirst, int t) {
    const int x0 = tileX(index), y0 = tileY(index);
    for (int ty = 0; ty < kTileHeight; ++ty) {
        for (int tx = 0; tx < kTileWidth; ++tx) {
            unsigned sum[3] = {};
            for (int dy = 0; dy < kShrink; ++dy) {
                const int glRow = kScreenHeight - 1 - (ty * kShrink + dy);
                const std::uint8_t* p =
                    frameBottomFirst +
                    3 * (static_cast<std::size_t>(glRow) * kScreenWidth + tx * kShrink);
                for (int dx = 0; dx < 3 * kShrink; ++dx)
                    sum[dx % 3] += p[dx];
            }
            std::uint8_t* out =
                &sheet.rgb[3 * (static_cast<std::size_t>(y0 + ty) * sheet.width + x0 + tx)];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>((sum[c] + kShrink * kShrink / 2) /
                                                   (kShrink * kShrink));
        }
    }
    drawLabel(sheet, x0 + 4, y0 + 4, "t " + std::to_string(t));
}

int writeContactSheet(const std::string& path, int every, int t0, int t1) {
    host::OutputFile out;
    if (const std::string problem = out.claimFile(path); !problem.empty()) return fail(problem);
    const std::vector<int> stills = stillTimes(t0, t1, every);
    Picture sheet = emptySheet(static_cast<int>(stills.size()));
    std::vector<std::uint8_t> frame(3 * static_cast<std::size_t>(kScreenWidth) * kScreenHeight);

    openGraphics();
    Progress progress(sheetWork(stills));
    for (std::size_t i = 0; i < stills.size() && interruptSignal() == 0; ++i) {
        catchUpFluid(stills[i], &progress);
        if (interruptSignal() != 0) break;
        driver::drawFrame(stills[i]);
        progress.advance();
        gl::readRGB(kScreenWidth, kScreenHeight, frame.data());
        placeStill(sheet, static_cast<int>(i), frame.data(), stills[i]);
    }
    if (interruptSignal() != 0) return interrupted(path);
    const std::string error =
        host::writePng(out, sheet.width, sheet.height, sheet.rgb.data(), host::RowOrder::TopFirst);
    return error.empty() ? 0 : fail(error);
}

} // namespace capture
