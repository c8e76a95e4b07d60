// Decoding the song streams: the record's field rule, the note list's steps and lengths, the
// event delta format and long note lists on crafted bytes; the store the song's instruments need.
#include "synth/envelope.h"
#include "synth/songdata.h"
#include "synth/songformat.h"
#include "synth/wforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace synth {
namespace {

Instrument recordOf(int byte) {
    const std::vector<unsigned char> record(kRecordBytes, static_cast<unsigned char>(byte));
    return decodeRecord(record.data());
}

// Every field is its byte times a fixed factor, the three decays cubed after that: a byte of 2
// gives twice a byte of 1 (the decays eight times), and -1 the negative. Byte 1 of a wave
// field is the second table's start; byte 1 of the layer count, one layer.
TEST(SongFormat, RecordFieldsScaleWithTheirBytesAndDecaysWithTheCube) {
    const Instrument one = recordOf(1), two = recordOf(2), minus = recordOf(-1);
    for (float Instrument::*f : {&Instrument::detuneA, &Instrument::detuneB, &Instrument::depthRand,
                                 &Instrument::depthBase, &Instrument::sustain, &Instrument::volume,
                                 &Instrument::pitchA, &Instrument::pitchB, &Instrument::drive,
                                 &Instrument::attack, &Instrument::decay, &Instrument::release}) {
        EXPECT_NE(one.*f, 0.0f);
        EXPECT_EQ(two.*f, 2.0f * (one.*f));
        EXPECT_EQ(minus.*f, -(one.*f));
    }
    for (float Instrument::*f :
         {&Instrument::pitchDecayA, &Instrument::pitchDecayB, &Instrument::depthDecay}) {
        EXPECT_NE(one.*f, 0.0f);
        EXPECT_EQ(two.*f, 8.0f * (one.*f));
        EXPECT_EQ(minus.*f, -(one.*f));
    }
    for (std::int32_t Instrument::*f :
         {&Instrument::waveA, &Instrument::waveB, &Instrument::layers, &Instrument::seed}) {
        EXPECT_EQ(two.*f, 2 * (one.*f));
        EXPECT_EQ(minus.*f, -(one.*f));
    }
    EXPECT_EQ(one.waveA, static_cast<std::int32_t>(kTableEntries));
    EXPECT_EQ(one.layers, 1);
}

// A note list: the first pitch's note number, its lengths and 0; then per pitch a step byte
// (one semitone more than its value), lengths and 0; an end byte closes it. Lengths become
// consecutive rendered notes.
TEST(SongFormat, NoteListStepsUpFromItsFirstNoteAndNumbersTheLengthsInOrder) {
    std::vector<unsigned char> stream(kRecordBytes, 0);
    stream.insert(stream.end(), {60, 3, 2, 0, 1, 5, 0, 0, 4, 1, 0, 0xFF, 0xFF});
    Instrument ins;
    NoteList notes;
    EXPECT_EQ(readInstrument(stream.data(), 0, ins, notes), stream.size() - 1);
    struct Expected {
        int noteNumber, firstNote, noteCount;
    };
    const Expected pitches[] = {{60, 0, 2}, {62, 2, 1}, {63, 3, 2}};
    ASSERT_EQ(notes.pitchCount, 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(notes.pitches[p].noteNumber, pitches[p].noteNumber) << p;
        EXPECT_EQ(notes.pitches[p].firstNote, pitches[p].firstNote) << p;
        EXPECT_EQ(notes.pitches[p].noteCount, pitches[p].noteCount) << p;
    }
    ASSERT_EQ(notes.renderedNoteCount, 5);
    EXPECT_EQ(std::vector<int>(notes.lengthTicks, notes.lengthTicks + 5),
              (std::vector<int>{3, 2, 5, 4, 1}));
}

std::vector<std::pair<Instrument, NoteList>> songInstruments() {
    std::vector<std::pair<Instrument, NoteList>> instruments;
    for (std::size_t pos = 0; !isEndByte(instdata[pos]);) {
        Instrument ins;
        NoteList notes;
        pos = readInstrument(instdata.data(), pos, ins, notes);
        instruments.emplace_back(ins, notes);
    }
    return instruments;
}

// Each instrument's rendered notes must fit the store; the pads (4) fill it most. The longest
// envelope, the high lead's 58-tick note, must fit the layer buffer.
TEST(SongFormat, RenderedNotesFitTheStoreAndTheLongestSpanTheLayerBuffer) {
    std::size_t largestStore = 0, largestSpan = 0, pads = 0;
    int instrument = 0;
    for (const auto& [ins, notes] : songInstruments()) {
        std::size_t store = 0;
        for (int r = 0; r < notes.renderedNoteCount; ++r) {
            store += decimatedLength(ins, notes.lengthTicks[r]);
            largestSpan = std::max(largestSpan, envelopeSpan(ins, notes.lengthTicks[r]));
        }
        if (instrument++ == 4) pads = store;
        largestStore = std::max(largestStore, store);
    }
    EXPECT_EQ(pads, 1331585u);
    EXPECT_EQ(largestStore, pads);
    EXPECT_LE(largestStore, kStoreSamples);
    EXPECT_EQ(largestSpan, 1471510u);
}

TEST(SongFormat, DeltasTakeOneByteBelow128AndTwoFromThereOn) {
    struct Case {
        std::vector<unsigned char> bytes;
        std::uint32_t delta;
    };
    const Case cases[] = {
        {{0x00}, 0},         {{0x03}, 3},       {{0x7F}, 127},         {{0xFF, 0x88}, 136},
        {{0xFD, 0x00}, 512}, {{0xFF, 0x00}, 0}, {{0x80, 0xFF}, 32767},
    };
    for (const Case& c : cases) {
        std::uint32_t delta = 99;
        EXPECT_EQ(readDelta(c.bytes.data(), 0, delta), c.bytes.size());
        EXPECT_EQ(delta, c.delta);
    }
}

TEST(SongFormat, NoteListBeyondTheIndexRangeKeepsItsFirst128Notes) {
    std::vector<unsigned char> stream(kRecordBytes, 0);
    stream.push_back(60);
    for (int i = 0; i < 130; ++i)
        stream.push_back(1);
    stream.insert(stream.end(), {0, 3, 2, 0, 0xFF, 0x7E});
    Instrument ins;
    NoteList notes;
    EXPECT_EQ(readInstrument(stream.data(), 0, ins, notes), stream.size() - 1);
    EXPECT_EQ(notes.renderedNoteCount, kMaxRenderedNotes);
    EXPECT_EQ(notes.pitchCount, 1);
    EXPECT_EQ(notes.pitches[0].noteCount, kMaxRenderedNotes);
}

} // namespace
} // namespace synth
