// Decoding of the song streams (songdata.h): the 19-byte instrument record, an instrument's note
// list, and the event deltas. Pure functions over caller-owned fixed-size structs; no
// allocation, no hidden state. The streams are trusted to follow the format; a note list longer
// than kMaxRenderedNotes keeps only its first notes, the only ones an event can name.
#pragma once

#include <cstddef>
#include <cstdint>

namespace synth {

// A tick, the song's time unit, at the output rate and at the internal rate (four times it).
inline constexpr std::uint32_t kTickSamples = 5802;
inline constexpr std::uint32_t kTickInternalSamples = 4 * kTickSamples;

inline constexpr int kRecordBytes = 19;
inline constexpr int kMaxRenderedNotes = 128; // event indices are 0 to 127

// The 19 field factors, stored from the last field's down to the first's.
extern const float paramw[kRecordBytes];

// One decoded instrument record. Integer fields are exact; the others are byte times factor,
// rounded to single precision; the three decay fields are cubed after that.
struct Instrument {
    std::int32_t waveA, waveB; // the table's first index in wforms: table * 65536
    float detuneA, detuneB, depthRand, depthBase;
    std::int32_t layers, seed;
    float sustain, volume, pitchA, pitchB;
    float pitchDecayA, pitchDecayB, depthDecay;
    float drive, attack, decay, release;
};

Instrument decodeRecord(const unsigned char* record);

// An instrument's note list: the pitches in order and, for each, its lengths. Rendered note r
// is the pair (pitch of r, lengthTicks[r]); a pitch's lengths are consecutive rendered notes.
struct Pitch {
    int stepByte;   // the byte read: the note number for the first pitch, else the step - 1
    int noteNumber; // 69 is 440 Hz
    int firstNote;  // index of the pitch's first rendered note
    int noteCount;  // how many lengths it has
};

struct NoteList {
    int pitchCount;
    int renderedNoteCount;
    Pitch pitches[kMaxRenderedNotes];
    int lengthTicks[kMaxRenderedNotes];
};

// True for a byte that ends a list: negative when read as signed.
inline bool isEndByte(unsigned char byte) {
    return (byte & 0x80) != 0;
}

// Reads the instrument record and note list that start at instdata[pos] (the end byte of the
// note list included) and returns the position after them.
std::size_t readInstrument(const unsigned char* instdata, std::size_t pos, Instrument& instrument,
                           NoteList& notes);

// Reads one event delta in ticks from notepos[pos] and returns the position after it. One byte
// below 128 is the delta itself; a byte b from 128 on is followed by lo: (255 - b) * 256 + lo.
std::size_t readDelta(const unsigned char* notepos, std::size_t pos, std::uint32_t& deltaTicks);

} // namespace synth
