// Decoding the song streams: instdata's records and note lists as the song's instruments are
// written down, its exact length, the store each instrument needs, and the event delta format.
#include "synth/envelope.h"
#include "synth/songdata.h"
#include "synth/songformat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace synth {
namespace {

struct PitchLengths {
    int note;
    std::vector<int> lengths;
};

const std::vector<std::vector<PitchLengths>> kNoteLists = {
    {{48, {3, 2}}, {50, {3}}, {53, {2}}, {60, {4}}, {62, {4}}, {63, {4}}},
    {{24, {4}}, {36, {6, 5}}, {39, {3}}},
    {{48, {3, 2, 1}}, {60, {31, 20, 12, 8, 5, 3, 2, 1}}, {62, {5, 2}}, {63, {15, 2}}, {65, {16}}},
    {{51, {1}}, {63, {31, 30, 23, 20, 3, 2, 1}}, {65, {5, 2}}, {67, {15}}, {68, {16}}, {70, {2}}},
    {{48, {2}}, {55, {2}}, {58, {4, 2}}, {67, {30, 23, 20, 18, 14, 12, 8, 5, 2, 1}}, {68, {5}}},
    {{84, {58, 46, 30, 6}}, {86, {14, 3}}, {87, {14}}, {89, {2}}},
    {{60, {2}},
     {62, {2}},
     {63, {4, 2}},
     {65, {2, 1}},
     {72, {8, 2}},
     {74, {8, 2, 1}},
     {75, {14, 12, 4, 2}},
     {77, {6, 2, 1}},
     {79, {4, 2}},
     {84, {2}}},
    {{60, {4, 2}}},
    {{60, {16, 4, 2}}},
    {{48, {1}}},
    {{36, {4, 2}}},
};

struct DecodedSong {
    std::vector<std::pair<Instrument, NoteList>> instruments;
    std::size_t bytes = 0;
};

DecodedSong decodeInstdata() {
    DecodedSong song;
    std::size_t pos = 0;
    while (!isEndByte(instdata[pos])) {
        Instrument ins;
        NoteList notes;
        pos = readInstrument(instdata.data(), pos, ins, notes);
        song.instruments.emplace_back(ins, notes);
    }
    song.bytes = pos + 1;
    return song;
}

TEST(SongFormat, InstdataHoldsTheElevenNoteListsAndEndsOnItsLastByte) {
    const DecodedSong song = decodeInstdata();
    EXPECT_EQ(song.bytes, instdata.size());
    ASSERT_EQ(song.instruments.size(), kNoteLists.size());
    for (std::size_t i = 0; i < kNoteLists.size(); ++i) {
        const NoteList& notes = song.instruments[i].second;
        ASSERT_EQ(notes.pitchCount, static_cast<int>(kNoteLists[i].size())) << "instrument " << i;
        int r = 0;
        for (int p = 0; p < notes.pitchCount; ++p) {
            const Pitch& pitch = notes.pitches[p];
            const PitchLengths& expected = kNoteLists[i][p];
            EXPECT_EQ(pitch.noteNumber, expected.note) << "instrument " << i << " pitch " << p;
            EXPECT_EQ(pitch.firstNote, r);
            ASSERT_EQ(pitch.noteCount, static_cast<int>(expected.lengths.size()));
            for (int length : expected.lengths)
                EXPECT_EQ(notes.lengthTicks[r++], length);
        }
        EXPECT_EQ(notes.renderedNoteCount, r);
    }
}

TEST(SongFormat, RecordFieldsAreByteTimesFactorWithDecaysCubed) {
    const DecodedSong song = decodeInstdata();
    const Instrument& lead = song.instruments[0].first;
    EXPECT_EQ(lead.waveA, 2 * 65536);
    EXPECT_EQ(lead.waveB, 4 * 65536);
    EXPECT_EQ(lead.detuneA, 5.0f / 1024);
    EXPECT_EQ(lead.depthRand, 28.0f / 8);
    EXPECT_EQ(lead.depthBase, 22.0f * 4096);
    EXPECT_EQ(lead.layers, 9);
    EXPECT_EQ(lead.seed, 13 * 16307);
    EXPECT_EQ(lead.sustain, 10.0f / 32);
    EXPECT_EQ(lead.volume, 28.0f / 65536);
    EXPECT_EQ(lead.pitchDecayA, -(69.0f * 69.0f * 69.0f) / (1024.0f * 1024.0f * 1024.0f));
    EXPECT_EQ(lead.attack, -34.0f / 8);
    const Instrument& kick = song.instruments[10].first;
    EXPECT_EQ(kick.sustain, -7.0f / 32);
    EXPECT_EQ(kick.pitchA, static_cast<float>(16 * 0.0833333358168602));
    EXPECT_EQ(kick.pitchB, static_cast<float>(-91 * 0.0833333358168602));
    EXPECT_EQ(kick.drive, 8.0f);
    EXPECT_EQ(song.instruments[1].first.pitchDecayB, -0.125f * 0.125f * 0.125f);
}

// Each instrument's rendered notes must fit the store; the pads (4) fill it most. The longest
// envelope, the high lead's 58-tick note, must fit the layer buffer.
TEST(SongFormat, RenderedNotesFitTheStoreAndTheLongestSpanTheLayerBuffer) {
    std::size_t largestStore = 0, largestSpan = 0, pads = 0;
    int instrument = 0;
    for (const auto& [ins, notes] : decodeInstdata().instruments) {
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
