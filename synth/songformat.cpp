// Decoding of the song streams; see songformat.h.
#include "synth/songformat.h"

namespace synth {

// clang-format off
const float paramw[kRecordBytes] = {
    0.125f, 0.125f, 0.125f, 0.125f,           // release, decay, attack, drive
    0x1p-10f, 0x1p-10f, 0x1p-10f,             // depthDecay, pitchDecayB, pitchDecayA
    0.0833333358168602f, 0.0833333358168602f, // pitchB, pitchA: semitones to octaves
    0x1p-16f, 0.03125f,                       // volume, sustain
    16307.0f, 1.0f,                           // seed, layers
    4096.0f, 0.125f,                          // depthBase, depthRand
    0x1p-10f, 0x1p-10f,                       // detuneB, detuneA
    65536.0f, 65536.0f,                       // waveB, waveA
};
// clang-format on

namespace {

// Field k: signed byte k times its factor, in double precision.
double fieldValue(const unsigned char* record, int k) {
    // Factors are stored in reverse, so field k uses paramw[18 - k], and the byte is read as
    // signed. For example, waveA is byte 0 times paramw[18] = 65536, so byte 2 gives 131072, and
    // byte 0xFF gives -65536.
    return static_cast<double>(static_cast<signed char>(record[k])) *
           static_cast<double>(paramw[kRecordBytes - 1 - k]);
}

float realField(const unsigned char* record, int k) {
    // The product is formed in double and rounded to single precision only here, once.
    return static_cast<float>(fieldValue(record, k));
}

std::int32_t integerField(const unsigned char* record, int k) {
    // The conversion truncates toward zero. With seed's factor of 16307, byte 3 gives 48921
    // exactly.
    return static_cast<std::int32_t>(fieldValue(record, k));
}

float cube(float x) {
    // Cubing is done in double and rounded once. A pitch-decay byte of 8 gives 8 * 2^-10 = 2^-7,
    // which cubes to 2^-21.
    const double d = x;
    return static_cast<float>(d * (d * d));
}

} // namespace

Instrument decodeRecord(const unsigned char* record) {
    Instrument ins{};
    ins.waveA = integerField(record, 0);
    ins.waveB = integerField(record, 1);
    ins.detuneA = realField(record, 2);
    ins.detuneB = realField(record, 3);
    ins.depthRand = realField(record, 4);
    ins.depthBase = realField(record, 5);
    ins.layers = integerField(record, 6);
    ins.seed = integerField(record, 7);
    ins.sustain = realField(record, 8);
    ins.volume = realField(record, 9);
    ins.pitchA = realField(record, 10);
    ins.pitchB = realField(record, 11);
    ins.pitchDecayA = cube(realField(record, 12));
    ins.pitchDecayB = cube(realField(record, 13));
    ins.depthDecay = cube(realField(record, 14));
    ins.drive = realField(record, 15);
    ins.attack = realField(record, 16);
    ins.decay = realField(record, 17);
    ins.release = realField(record, 18);
    return ins;
}

std::size_t readInstrument(const unsigned char* instdata, std::size_t pos, Instrument& instrument,
                           NoteList& notes) {
    instrument = decodeRecord(instdata + pos);
    pos += kRecordBytes;
    notes.pitchCount = 0;
    notes.renderedNoteCount = 0;
    // Starting at -1 makes the first pitch's note number equal its byte. Each later byte b adds b
    // + 1, so bytes 60 and then 2 give notes 60 and 63.
    int noteNumber = -1;
    do {
        const int stepByte = instdata[pos++];
        noteNumber += stepByte + 1;
        Pitch pitch{stepByte, noteNumber, notes.renderedNoteCount, 0};
        for (; instdata[pos] != 0; ++pos) {
            // Lengths beyond the limit are still stepped over, so pos reaches the 0, but they are
            // neither stored nor counted.
            if (notes.renderedNoteCount == kMaxRenderedNotes) continue;
            notes.lengthTicks[notes.renderedNoteCount++] = instdata[pos];
            ++pitch.noteCount;
        }
        ++pos; // the 0 after the lengths
        // A pitch left with no stored lengths is dropped, though its step still counts toward
        // later note numbers.
        if (pitch.noteCount > 0) notes.pitches[notes.pitchCount++] = pitch;
    } while (!isEndByte(instdata[pos]));
    return pos + 1;
}

std::size_t readDelta(const unsigned char* notepos, std::size_t pos, std::uint32_t& deltaTicks) {
    const unsigned char first = notepos[pos++];
    if (first < 128) {
        deltaTicks = first;
        return pos;
    }
    // Byte 254 followed by 10 gives 1 * 256 + 10 = 266. Byte 255 covers 0 to 255, and byte 128
    // reaches 127 * 256 + 255 = 32767.
    deltaTicks = static_cast<std::uint32_t>(255 - first) * 256 + notepos[pos++];
    return pos;
}

} // namespace synth
