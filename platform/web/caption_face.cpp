// The shipped caption face, replayed: per code, the advance and the commands exactly as
// FreeType gave them from the unscaled outline, fed to the builder the SDL backend feeds from
// FreeType directly, so both give the same points to the last bit.
#include "caption_face.h"

#include <cstddef>
#include <cstdint>

namespace platform::web {
namespace {

#include "caption_face.inc"

constexpr std::size_t kDataSize = sizeof kCaptionFace / sizeof kCaptionFace[0];

// Replays one glyph's commands from `at`; returns the index after its end, or kDataSize + 1
// when the data ends early or holds an unknown command.
std::size_t replayGlyph(std::size_t at, GlyphOutline& glyph) {
    constexpr std::size_t kBroken = kDataSize + 1;
    // Arguments each command takes, by its code.
    constexpr std::size_t kArguments[] = {0, 2, 2, 4, 6};
    OutlineBuilder builder;
    beginOutline(builder, glyph, double(kCaptionFaceUnitsPerEm));
    if (at >= kDataSize) return kBroken;
    glyph.advance = kCaptionFace[at++] / double(kCaptionFaceUnitsPerEm);
    for (;;) {
        if (at >= kDataSize) return kBroken;
        const int command = kCaptionFace[at++];
        if (command < 0 || command > 4 || at + kArguments[command] > kDataSize) return kBroken;
        const std::int16_t* v = &kCaptionFace[at];
        at += kArguments[command];
        switch (command) {
        case 0:
            endOutline(builder);
            return at;
        case 1:
            outlineMoveTo(builder, v[0], v[1]);
            break;
        case 2:
            outlineLineTo(builder, v[0], v[1]);
            break;
        case 3:
            outlineConicTo(builder, v[0], v[1], v[2], v[3]);
            break;
        default:
            outlineCubicTo(builder, v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        }
    }
}

} // namespace

bool shippedOutlines(CaptionOutlines& glyphs) {
    std::size_t at = 0;
    for (GlyphOutline& glyph : glyphs) {
        at = replayGlyph(at, glyph);
        if (at > kDataSize) break;
    }
    if (at == kDataSize) return true;
    for (GlyphOutline& glyph : glyphs)
        glyph = GlyphOutline{};
    return false;
}

} // namespace platform::web
