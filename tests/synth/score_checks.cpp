// Scores the build must refuse, one per CASE: score_checks.cmake compiles this file once per
// case and wants the compiler to fail, printing the message after "refused:" on the case's
// line, which is the check's own text in song_notation.h. Case 0 is a sound score that must
// compile, so a case fails for its one fault and not for a broken include path or flag.
#include "synth/song_notation.h"

// clang-format off
#if CASE == 0
#elif CASE == 1 // refused: waveA names one of the wave tables
#define RECORD r.waveA = synth::kWaveTables
#elif CASE == 2 // refused: waveB names one of the wave tables
#define RECORD r.waveB = -1
#elif CASE == 3 // refused: an instrument has 1 to 127 layers
#define RECORD r.layers = 0
#elif CASE == 4 // refused: a seed is 0 to 127
#define RECORD r.seed = -3
#elif CASE == 5 // refused: a record field is a signed byte, -128 to 127
#define RECORD r.attack = -129
#elif CASE == 6 // refused: a record field is a signed byte, -128 to 127
#define RECORD r.layers = 128
#elif CASE == 7 // refused: every pitch lists its longest length first
#define NOTES {48, 4}, {48, 2}, {60, 1}, {60, 3}
#elif CASE == 8 // refused: the palette lists pitches from low to high
#define NOTES {48, 4}, {60, 1}, {48, 2}
#elif CASE == 9 // refused: a pitch is a note number, 0 to 127
#define NOTES {60, 1}, {128, 1}
#elif CASE == 10 // refused: a length is 1 to 255 ticks
#define NOTES {48, 256}
#elif CASE == 11 // refused: a length is 1 to 255 ticks
#define NOTES {48, 4}, {48, 0}
#elif CASE == 12 // refused: a rendered note is listed once
#define NOTES {48, 4}, {48, 2}, {48, 4}
#elif CASE == 13 // refused: a pitch is a note number, 0 to 127
#define NOTES {-1, 4}
#elif CASE == 14 // refused: the instrument has no such rendered note
#define GRID "D4:4 . . . . . . . . . . . . . . . |"
#endif

#ifndef RECORD
#define RECORD (void)r
#endif
#ifndef NOTES
#define NOTES {48, 4}, {48, 2}, {60, 1}
#endif
#ifndef GRID
#define GRID "x . . . C4:1 . . . . . . . . . . . |"
#endif
// clang-format on

namespace {

using namespace synth::song;

constexpr Record record() {
    Record r{.waveA = 1, .waveB = 4, .layers = 16, .attack = -55};
    RECORD;
    return r;
}

constexpr RenderedNote kNotes[] = {NOTES};
constexpr Alias kNames[] = {{"x", 0}};
constexpr Pattern kBars[] = {{"bar", GRID}};
constexpr Instrument kInstruments[] = {{"test", record(), {kNotes, kNames, kBars, "bar"}}};
constexpr Streams kStreams = encodeSong(kInstruments);
static_assert(kStreams.instdataSize > synth::kRecordBytes);

} // namespace
