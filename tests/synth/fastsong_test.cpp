// The fast render against the reference render, bit for bit: the whole song (MusBuf and every
// rendered note of both channels, with every kernel set this machine runs), and small crafted
// songs for the edges: layer counts that leave lanes unused, steps below zero, a zero-sample
// attack, lengths without a sustain, read and computed tables, one thread and several.
#include "synth/fastsong.h"
#include "synth/songdata.h"
#include "synth/synth.h"
#include "synth/wforms.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <vector>

namespace synth {
namespace {

// Every rendered note an observer was shown: per channel, per instrument, slots and samples.
struct Notes {
    std::vector<std::vector<std::uint32_t>> slots[2];
    std::vector<std::vector<float>> samples[2];

    static bool keep(const RenderedNotes& n, void* context) {
        Notes& self = *static_cast<Notes*>(context);
        const int c = n.offset / 2;
        self.slots[c].emplace_back(n.slots, n.slots + n.count + 1);
        self.samples[c].emplace_back(n.store, n.store + n.slots[n.count]);
        return true;
    }
};

void expectSameNotes(const Notes& expected, const Notes& actual) {
    for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(expected.slots[c], actual.slots[c]) << "channel " << c;
        ASSERT_EQ(expected.samples[c].size(), actual.samples[c].size());
        for (std::size_t k = 0; k < expected.samples[c].size(); ++k) {
            const std::vector<float>& e = expected.samples[c][k];
            const std::vector<float>& a = actual.samples[c][k];
            ASSERT_EQ(e.size(), a.size());
            EXPECT_EQ(std::memcmp(e.data(), a.data(), e.size() * sizeof(float)), 0)
                << "channel " << c << " instrument " << k;
        }
    }
}

Notes referenceRender(const SongStreams& song, std::int16_t* out, std::size_t frames) {
    Notes notes;
    for (int offset : {0, 2})
        renderChannel(vars[offset / 2], offset, song, Notes::keep, &notes);
    masterMixes(out, frames);
    return notes;
}

// The reference is rendered once per process; it takes seconds.
class FastWholeSong : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        buildWaveTables();
        reference = new std::vector<std::int16_t>(2 * kMusFrames);
        notes = new Notes(referenceRender(songStreams(), reference->data(), kMusFrames));
    }
    static void TearDownTestSuite() {
        delete reference;
        delete notes;
    }
    static bool musBufIsReference() {
        return std::equal(reference->begin(), reference->end(), MusBuf);
    }
    static std::vector<std::int16_t>* reference;
    static Notes* notes;
};

std::vector<std::int16_t>* FastWholeSong::reference = nullptr;
Notes* FastWholeSong::notes = nullptr;

TEST_F(FastWholeSong, EveryKernelSetGivesTheReferencesMusBufAndNotes) {
    for (const Kernels* k : kernelSets()) {
        SCOPED_TRACE(k->name);
        std::fill_n(MusBuf, 2 * kMusFrames, std::int16_t{0x5555});
        Notes fast;
        ASSERT_TRUE(renderSong(songStreams(), kLeftChannel | kRightChannel, MusBuf, kMusFrames,
                               {0, k}, Notes::keep, &fast));
        EXPECT_TRUE(musBufIsReference());
        expectSameNotes(*notes, fast);
    }
}

TEST_F(FastWholeSong, StartUpRenderAndOneThreadGiveTheReference) {
    std::fill_n(MusBuf, 2 * kMusFrames, std::int16_t{0x5555});
    genMus();
    EXPECT_TRUE(musBufIsReference());
    std::fill_n(MusBuf, 2 * kMusFrames, std::int16_t{0x5555});
    renderSong(songStreams(), kLeftChannel | kRightChannel, MusBuf, kMusFrames, {1, nullptr});
    EXPECT_TRUE(musBufIsReference());
}

// A one-instrument song: the record, its note list, and events playing each rendered note in
// turn a tick apart, the first twice at tick 0.
struct CraftedSong {
    const char* name;
    std::array<signed char, 19> record;
    std::vector<unsigned char> noteList; // up to and including its 0xFF
    std::vector<unsigned char> instdata, notepos, notesamp;

    SongStreams streams() {
        instdata.assign(record.begin(), record.end());
        instdata.insert(instdata.end(), noteList.begin(), noteList.end());
        instdata.push_back(0xFF);
        Instrument ins;
        NoteList list;
        readInstrument(instdata.data(), 0, ins, list);
        notepos = {0, 0};
        notesamp = {0, 0};
        for (int r = 1; r < list.renderedNoteCount; ++r) {
            notepos.push_back(1);
            notesamp.push_back(static_cast<unsigned char>(r));
        }
        notesamp.push_back(0xFF);
        return {instdata.data(), notepos.data(), notesamp.data()};
    }
};

// Record bytes: waveA, waveB, detuneA, detuneB, depthRand, depthBase, layers, seed, sustain,
// volume, pitchA, pitchB, pitchDecayA, pitchDecayB, depthDecay, drive, attack, decay, release.
std::vector<CraftedSong> craftedSongs() {
    return {
        {"nine layers, square on triangle, gliding with a decaying depth",
         {2, 4, 5, 5, 28, 22, 9, 13, 10, 28, 0, 0, -69, 0, -52, 0, -34, -7, 5},
         {48, 2, 1, 0, 3, 1, 0, 0xFF}},
        {"seven layers, saw on square, drive 1",
         {1, 2, 5, 24, 2, 10, 7, 5, 12, 28, 12, 0, -6, 0, -24, 0, -32, 0, -20},
         {60, 1, 0, 0xFF}},
        {"seventeen layers, parabola on saw, steps below zero on both phases",
         {3, 1, 127, 127, 20, 20, 17, 3, 15, 28, 0, 0, 0, 0, 0, 10, -55, 0, -40},
         {0, 1, 0, 0xFF}},
        {"sine on parabola, zero-sample attack, negative sustain",
         {0, 3, 0, 55, 3, 40, 5, 64, -7, 28, 16, -91, -58, 0, -20, 64, -128, -50, 4},
         {36, 2, 1, 0, 0xFF}},
        {"one layer, sine on noise",
         {0, 5, 30, 15, 0, 24, 1, 4, 0, 28, 10, 0, -60, 0, 0, 55, -59, -9, 6},
         {48, 1, 0, 0xFF}},
        {"attack and decay outlasting both lengths, sines",
         {0, 0, 20, 15, 0, 5, 3, 37, 1, 28, 60, 22, 0, 0, 0, 30, -81, 16, -28},
         {60, 2, 1, 0, 0xFF}},
        {"eight layers exactly, triangle on square, bass glide on both phases",
         {4, 2, 5, 5, 0, 12, 8, 12, 8, 28, -72, 0, -52, -128, -20, 24, -59, -27, -64},
         {24, 1, 0, 11, 2, 1, 0, 0xFF}},
    };
}

TEST(CraftedSongs, FastRenderIsTheReferenceForEveryKernelSetAndThreadCount) {
    buildWaveTables();
    constexpr std::size_t frames = 60001;
    for (CraftedSong& song : craftedSongs()) {
        SCOPED_TRACE(song.name);
        const SongStreams streams = song.streams();
        std::vector<std::int16_t> expected(2 * frames);
        const Notes expectedNotes = referenceRender(streams, expected.data(), frames);
        for (const Kernels* k : kernelSets()) {
            for (const int threads : {1, 3}) {
                SCOPED_TRACE(testing::Message() << k->name << ", " << threads << " threads");
                std::vector<std::int16_t> actual(2 * frames, 0x5555);
                Notes notes;
                ASSERT_TRUE(renderSong(streams, kLeftChannel | kRightChannel, actual.data(), frames,
                                       {threads, k}, Notes::keep, &notes));
                EXPECT_EQ(expected, actual);
                expectSameNotes(expectedNotes, notes);
            }
        }
    }
}

// A channel rendered alone leaves its mix, the reference's, and writes no frame; the two mixes
// mastered afterwards are the reference's frames. A stopped render writes nothing.
TEST(CraftedSongs, OneChannelLeavesItsMixAndAStoppedRenderWritesNothing) {
    buildWaveTables();
    constexpr std::size_t frames = 30000;
    CraftedSong song = craftedSongs()[1];
    const SongStreams streams = song.streams();
    std::vector<std::int16_t> expected(2 * frames);
    referenceRender(streams, expected.data(), frames);
    std::vector<float> referenceMix[2] = {{vars[0].mix, vars[0].mix + frames},
                                          {vars[1].mix, vars[1].mix + frames}};
    for (const unsigned channel : {kLeftChannel, kRightChannel}) {
        std::vector<std::int16_t> untouched(2 * frames, 0x5555);
        ASSERT_TRUE(renderSong(streams, channel, untouched.data(), frames));
        const std::size_t mine = channel == kLeftChannel ? 0 : 1;
        EXPECT_TRUE(
            std::equal(referenceMix[mine].begin(), referenceMix[mine].end(), vars[mine].mix));
        EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(),
                                [](std::int16_t s) { return s == 0x5555; }));
    }
    std::vector<std::int16_t> mastered(2 * frames);
    masterMixes(mastered.data(), frames);
    EXPECT_EQ(mastered, expected);
    std::vector<std::int16_t> out(2 * frames, 0x5555);
    const auto stop = [](const RenderedNotes&, void*) { return false; };
    EXPECT_FALSE(
        renderSong(streams, kLeftChannel | kRightChannel, out.data(), frames, {}, stop, nullptr));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0x5555; }));
}

// What a progress bar is told: shares as the work goes (not only at the end), never falling,
// within (0, 1], 1 last, and only on the calling thread, however many threads render.
TEST(CraftedSongs, ProgressRisesToOneOnTheCallingThreadAsTheWorkGoes) {
    buildWaveTables();
    struct Told {
        std::thread::id caller = std::this_thread::get_id();
        bool elsewhere = false;
        std::vector<double> shares;

        static void tell(double share, void* context) {
            Told& self = *static_cast<Told*>(context);
            self.elsewhere |= std::this_thread::get_id() != self.caller;
            self.shares.push_back(share);
        }
    };
    constexpr std::size_t frames = 60001;
    for (CraftedSong& song : craftedSongs()) {
        for (const int threads : {1, 3}) {
            SCOPED_TRACE(testing::Message() << song.name << ", " << threads << " threads");
            Told told;
            std::vector<std::int16_t> out(2 * frames);
            ASSERT_TRUE(renderSong(song.streams(), kLeftChannel | kRightChannel, out.data(), frames,
                                   {threads, nullptr, Told::tell, &told}));
            // Helpers may take every piece but the end from the calling thread.
            ASSERT_GT(told.shares.size(), threads == 1 ? 2u : 0u);
            EXPECT_FALSE(told.elsewhere);
            EXPECT_TRUE(std::is_sorted(told.shares.begin(), told.shares.end()));
            EXPECT_GT(told.shares.front(), 0.0);
            if (threads == 1) {
                EXPECT_LT(told.shares.front(), 1.0);
            }
            EXPECT_EQ(told.shares.back(), 1.0);
        }
    }
}

// More instruments than the fast render plans for: the reference renders it, with the same bits.
TEST(CraftedSongs, ASongBeyondTheFastBuffersIsRenderedByTheReference) {
    buildWaveTables();
    constexpr unsigned char kRecord[] = {1, 0, 0, 0, 0, 0, 1,    0,    16,  28,
                                         0, 0, 0, 0, 0, 0, 0xC0, 0xC0, 0xC0};
    std::vector<unsigned char> instdata, notepos, notesamp;
    for (int k = 0; k <= kFastMaxInstruments; ++k) {
        instdata.insert(instdata.end(), std::begin(kRecord), std::end(kRecord));
        instdata.insert(instdata.end(), {static_cast<unsigned char>(40 + k % 40), 1, 0, 0xFF});
        notepos.push_back(static_cast<unsigned char>(k % 3));
        notesamp.insert(notesamp.end(), {0, 0xFF});
    }
    instdata.push_back(0xFF);
    const SongStreams song{instdata.data(), notepos.data(), notesamp.data()};
    constexpr std::size_t frames = 20000;
    std::vector<std::int16_t> expected(2 * frames), actual(2 * frames, 0x5555);
    referenceRender(song, expected.data(), frames);
    ASSERT_TRUE(renderSong(song, kLeftChannel | kRightChannel, actual.data(), frames));
    EXPECT_EQ(expected, actual);
}

} // namespace
} // namespace synth
