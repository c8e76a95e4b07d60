// The song's eleven instruments: each a 19-byte record (fields in the order of songformat.h's
// decodeRecord) followed by its note list: a note byte (first note) or step byte (later notes),
// the lengths in ticks, 0; 0xFF ends the list. A last 0xFF after instrument 10 ends the song.
// Every pitch lists its longest length first: its layers are rendered over that span.
#include "synth/songdata.h"

namespace synth {
namespace {

// Negative record bytes, written as the signed values they are read as.
constexpr unsigned char s(int value) {
    return static_cast<unsigned char>(value);
}

constexpr unsigned char kEnd = 0xFF;

// clang-format off
constexpr unsigned char kInstdata[] = {
    // 0: lead; square carrier on a triangle modulator whose depth dies away, 9 layers.
    2, 4, 5, 5, 28, 22, 9, 13, 10, 28, 0, 0, s(-69), 0, s(-52), 0, s(-34), s(-7), 5,
    48, 3, 2, 0,  1, 3, 0,  2, 2, 0,  6, 4, 0,  1, 4, 0,  0, 4, 0,  kEnd,
    // 1: bass; one saturated parabola-on-saw layer that sweeps up six octaves into pitch.
    3, 1, 5, 5, 0, 12, 1, 12, 8, 28, s(-72), 0, s(-52), s(-128), s(-20), 24, s(-59), s(-27), s(-64),
    24, 4, 0,  11, 6, 5, 0,  2, 3, 0,  kEnd,
    // 2: chord voice; parabola on triangle two octaves up, 16 layers, long release.
    3, 4, 5, 7, 20, 20, 16, 0, 15, 28, 0, 24, 0, 0, 0, 1, s(-55), 0, 12,
    48, 3, 2, 1, 0,  11, 31, 20, 12, 8, 5, 3, 2, 1, 0,  1, 5, 2, 0,  0, 15, 2, 0,  1, 16, 0,  kEnd,
    // 3: chord voice; the same sound as 2, a third higher.
    3, 4, 5, 7, 20, 20, 16, 0, 15, 28, 0, 24, 0, 0, 0, 1, s(-55), 0, 12,
    51, 1, 0,  11, 31, 30, 23, 20, 3, 2, 1, 0,  1, 5, 2, 0,  1, 15, 0,  0, 16, 0,  1, 2, 0,  kEnd,
    // 4: pad; the same sound as 2, a fifth higher.
    3, 4, 5, 7, 20, 20, 16, 0, 15, 28, 0, 24, 0, 0, 0, 1, s(-55), 0, 12,
    48, 2, 0,  6, 2, 0,  2, 4, 2, 0,  8, 30, 23, 20, 18, 14, 12, 8, 5, 2, 1, 0,  0, 5, 0,  kEnd,
    // 5: high lead; saw an octave up sliding slowly down, on a square whose depth dies away.
    1, 2, 5, 24, 2, 10, 8, 5, 12, 28, 12, 0, s(-6), 0, s(-24), 0, s(-32), 0, 12,
    84, 58, 46, 30, 6, 0,  1, 14, 3, 0,  0, 14, 0,  1, 2, 0,  kEnd,
    // 6: arpeggio; the same sound as 5.
    1, 2, 5, 24, 2, 10, 8, 5, 12, 28, 12, 0, s(-6), 0, s(-24), 0, s(-32), 0, 12,
    60, 2, 0,  1, 2, 0,  0, 4, 2, 0,  1, 2, 1, 0,  6, 8, 2, 0,  1, 8, 2, 1, 0,
    0, 14, 12, 4, 2, 0,  1, 6, 2, 1, 0,  1, 4, 2, 0,  4, 2, 0,  kEnd,
    // 7: closed hi-hat; sines five octaves up, one-sample attack and release.
    0, 0, 20, 15, 0, 5, 12, 37, 1, 28, 60, 22, 0, 0, 0, 20, s(-81), s(-10), s(-120),
    60, 4, 2, 0,  kEnd,
    // 8: cymbal; as 7 with more drive and a long decay.
    0, 0, 20, 15, 0, 5, 12, 37, 1, 28, 60, 22, 0, 0, 0, 30, s(-81), 16, s(-28),
    60, 16, 4, 2, 0,  kEnd,
    // 9: snare/clap; sine on the noise table, 20 layers, hard drive, no sustain.
    0, 5, 30, 15, 0, 24, 20, 4, 0, 28, 10, 0, s(-60), 0, 0, 55, s(-59), s(-9), 6,
    48, 1, 0,  kEnd,
    // 10: kick; sine dropping 16 semitones into pitch on a deep parabola, negative sustain.
    0, 3, 0, 55, 3, 40, 32, 64, s(-7), 28, 16, s(-91), s(-58), 0, s(-20), 64, s(-120), s(-50), 4,
    36, 4, 2, 0,  kEnd,
    kEnd,
};
// clang-format on

} // namespace

const std::span<const unsigned char> instdata{kInstdata};

} // namespace synth
