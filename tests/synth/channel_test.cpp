// The channel renderer: the event format and mixing on a tiny hand-made
// song, every rendered note of the song's instruments, and the whole song's render.
#include "synth/channel.h"
#include "synth/envelope.h"
#include "synth/song_score.h"
#include "synth/songdata.h"
#include "synth/synth.h"
#include "synth/wforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace synth {
namespace {

class ChannelRender : public testing::Test {
  protected:
    static void SetUpTestSuite() { buildWaveTables(); }
    ChannelWorkspace& ws = vars[0];
};

// One saw instrument with short segments: rendered notes 0 (2 ticks) and 1 (1 tick). Events:
// note 0 twice at tick 0 (a delta of 0), then note 1 at tick 136 (a two-byte delta).
constexpr unsigned char kTinyInstdata[] = {
    1,    0, 0, 0, 0,    0, 1, 0, 16, 28, 0, 0, 0, 0, 0, 0, 0xC0, 0xC0, 0xC0, // record
    60,   2, 1, 0, 0xFF,                                                      // note list
    0xFF,                                                                     // end of the song
};
constexpr unsigned char kTinyNotepos[] = {0x00, 0x00, 0xFF, 0x88};
constexpr unsigned char kTinyNotesamp[] = {0, 0, 1, 0xFF};
constexpr SongStreams kTinySong{kTinyInstdata, kTinyNotepos, kTinyNotesamp};
constexpr std::size_t kSecondEvent = 136 * kTickSamples;

TEST_F(ChannelRender, EventsAtOnePositionAddUpAndTwoByteDeltasMoveFar) {
    ASSERT_TRUE(renderChannel(ws, 2, kTinySong));
    EXPECT_EQ(ws.positions.instdata, sizeof kTinyInstdata);
    EXPECT_EQ(ws.positions.notepos, sizeof kTinyNotepos);
    EXPECT_EQ(ws.positions.notesamp, sizeof kTinyNotesamp);
    ASSERT_EQ(ws.notes.renderedNoteCount, 2);
    const float* note0 = ws.store + ws.slots[0];
    const float* note1 = ws.store + ws.slots[1];
    const std::size_t length0 = ws.slots[1] - ws.slots[0], length1 = ws.slots[2] - ws.slots[1];
    ASSERT_GT(length0, length1);
    for (std::size_t k = 0; k < length0; ++k)
        ASSERT_EQ(ws.mix[k], 2.0f * note0[k]) << k;
    for (std::size_t k = length0; k < kSecondEvent; ++k)
        ASSERT_EQ(ws.mix[k], 0.0f) << k;
    for (std::size_t k = 0; k < length1; ++k)
        ASSERT_EQ(ws.mix[kSecondEvent + k], note1[k]) << k;
    EXPECT_GT(*std::max_element(ws.mix, ws.mix + length0), 0.1f);

    EXPECT_EQ(ws.mix[0], 0.0f); // a note starting at frame 0 is silent there
}

TEST_F(ChannelRender, RerenderStartsFromSilence) {
    renderChannel(ws, 0, kTinySong);
    const std::vector<float> first(ws.mix, ws.mix + kSecondEvent + 30000);
    renderChannel(ws, 0, kTinySong);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), ws.mix));
}

TEST_F(ChannelRender, ObserverCanStopTheRenderBeforeAnythingIsMixed) {
    int calls = 0;
    const auto stop = [](const RenderedNotes& notes, void* context) {
        ++*static_cast<int*>(context);
        return notes.count != 2;
    };
    EXPECT_FALSE(renderChannel(ws, 0, kTinySong, stop, &calls));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(std::all_of(ws.mix, ws.mix + kSecondEvent + 30000, [](float s) { return s == 0; }));
}

// Every rendered note of the song's instruments, one event each: its length is ceil(N / 4) of
// its envelope span and its first sample is exactly 0.
TEST_F(ChannelRender, EverySongNoteHasItsDecimatedLengthAndStartsAtZero) {
    const std::size_t instruments = std::size(song::kSongInstruments);
    std::vector<unsigned char> notepos(instruments, 0), notesamp;
    for (std::size_t i = 0; i < instruments; ++i)
        notesamp.insert(notesamp.end(), {0, 0xFF});
    struct Seen {
        std::size_t instdataPos = 0;
        std::vector<std::uint32_t> storeSizes;
    } seen;
    const auto check = [](const RenderedNotes& notes, void* context) {
        Seen& s = *static_cast<Seen*>(context);
        Instrument ins;
        NoteList list;
        s.instdataPos = readInstrument(instdata.data(), s.instdataPos, ins, list);
        EXPECT_EQ(notes.count, list.renderedNoteCount);
        for (int r = 0; r < notes.count; ++r) {
            EXPECT_EQ(notes.slots[r + 1] - notes.slots[r],
                      decimatedLength(ins, list.lengthTicks[r]))
                << "instrument " << notes.instrument << " note " << r;
            EXPECT_EQ(notes.store[notes.slots[r]], 0.0f);
        }
        s.storeSizes.push_back(notes.slots[notes.count]);
        return true;
    };
    renderChannel(ws, 0, {instdata.data(), notepos.data(), notesamp.data()}, check, &seen);
    ASSERT_EQ(seen.storeSizes.size(), instruments);
    EXPECT_EQ(seen.storeSizes[4], 1331585u);
}

// Mastered: no sample at full scale and, per channel, a mean within 0.002 of full scale of zero.
TEST(WholeSong, RendersTheSameTwiceWithDistinctChannelsMasteredBelowFullScale) {
    genMus();
    const std::vector<std::int16_t> first(MusBuf, MusBuf + 2 * kMusFrames);
    genMus();
    EXPECT_TRUE(std::equal(first.begin(), first.end(), MusBuf));
    std::size_t differing = 0;
    for (std::size_t i = 0; i < kMusFrames; ++i)
        differing += MusBuf[2 * i] != MusBuf[2 * i + 1];
    EXPECT_GT(differing, kMusFrames / 2);
    EXPECT_EQ(MusBuf[0], 0);
    EXPECT_EQ(MusBuf[1], 0);
    const auto [low, high] = std::minmax_element(MusBuf, MusBuf + 2 * kMusFrames);
    EXPECT_GT(*low, -32767);
    EXPECT_LT(*high, 32767);
    for (int ch = 0; ch < 2; ++ch) {
        long long sum = 0;
        for (std::size_t i = 0; i < kMusFrames; ++i)
            sum += MusBuf[2 * i + ch];
        EXPECT_LE(std::abs(static_cast<double>(sum) / kMusFrames / 32768.0), 0.002) << ch;
    }
}

} // namespace
} // namespace synth
