// The song's events as the renderer reads them: per instrument the event count, first and last
// tick and the rendered notes played; the stream sizes and their byte-level landmarks; the
// latest sample any note reaches; and the score's note names against the instruments' note
// lists. Also the compile-time notation on small hand-made parts.
#include "synth/envelope.h"
#include "synth/song_score.h"
#include "synth/songdata.h"
#include "synth/songformat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace synth {
namespace {

constexpr int kInstruments = 11;

struct DecodedEvent {
    std::uint32_t tick;
    int note;
};

struct DecodedInstrument {
    const unsigned char* recordBytes; // the instrument's 19 bytes in instdata
    Instrument record;
    NoteList notes;
    std::vector<DecodedEvent> events;
    std::size_t noteposStart, noteposEnd; // this instrument's bytes in notepos
    unsigned char terminator;             // the notesamp byte after its events
};

// Walks the three streams the way a channel renderer does and keeps what it met.
struct DecodedSong {
    std::vector<DecodedInstrument> instruments;
    std::size_t instdataUsed = 0, noteposUsed = 0, notesampUsed = 0;
};

DecodedSong decodeSong() {
    DecodedSong song;
    std::size_t inst = 0, pos = 0, samp = 0;
    do {
        DecodedInstrument& ins = song.instruments.emplace_back();
        ins.recordBytes = instdata.data() + inst;
        inst = readInstrument(instdata.data(), inst, ins.record, ins.notes);
        ins.noteposStart = pos;
        std::uint32_t tick = 0;
        do {
            std::uint32_t delta = 0;
            pos = readDelta(notepos.data(), pos, delta);
            tick += delta;
            ins.events.push_back({tick, notesamp[samp++]});
        } while (!isEndByte(notesamp[samp]));
        ins.terminator = notesamp[samp++];
        ins.noteposEnd = pos;
    } while (!isEndByte(instdata[inst]) && song.instruments.size() < kInstruments);
    song.instdataUsed = inst + 1;
    song.noteposUsed = pos;
    song.notesampUsed = samp;
    return song;
}

const DecodedSong& song() {
    static const DecodedSong decoded = decodeSong();
    return decoded;
}

TEST(SongEvents, StreamsAreConsumedExactlyWithOneEndBytePerInstrument) {
    ASSERT_EQ(song().instruments.size(), std::size_t{kInstruments});
    EXPECT_EQ(song().instdataUsed, instdata.size());
    EXPECT_EQ(song().noteposUsed, notepos.size());
    EXPECT_EQ(song().notesampUsed, notesamp.size());
    for (const DecodedInstrument& ins : song().instruments)
        EXPECT_EQ(ins.terminator, 0xFF);
}

TEST(SongEvents, EachInstrumentMatchesTheSummary) {
    struct Row {
        std::size_t events;
        std::uint32_t first, last;
        std::size_t notesPlayed;
    };
    constexpr Row kSummary[kInstruments] = {
        {61, 512, 1024, 7}, {137, 64, 1030, 4}, {86, 192, 816, 16},   {37, 252, 816, 13},
        {22, 256, 508, 15}, {24, 576, 1024, 8}, {159, 640, 1024, 21}, {375, 34, 954, 2},
        {35, 384, 1024, 3}, {125, 68, 1024, 1}, {257, 0, 1024, 2}};
    ASSERT_EQ(song().instruments.size(), std::size_t{kInstruments});
    for (int i = 0; i < kInstruments; ++i) {
        SCOPED_TRACE("instrument " + std::to_string(i));
        const DecodedInstrument& ins = song().instruments[i];
        std::set<int> played;
        for (const DecodedEvent& e : ins.events) {
            ASSERT_LT(e.note, ins.notes.renderedNoteCount);
            played.insert(e.note);
        }
        EXPECT_EQ(ins.events.size(), kSummary[i].events);
        EXPECT_EQ(ins.events.front().tick, kSummary[i].first);
        EXPECT_EQ(ins.events.back().tick, kSummary[i].last);
        EXPECT_EQ(played.size(), kSummary[i].notesPlayed);
    }
}

TEST(SongEvents, TellingRowsAppearAsBytesAndEvents) {
    const auto& ins = song().instruments;
    ASSERT_EQ(ins.size(), std::size_t{kInstruments});

    // The lead's first delta is two bytes even though its low byte is 0; 136 takes two as well.
    const std::vector<unsigned char> leadStart(notepos.begin(), notepos.begin() + 6);
    EXPECT_EQ(leadStart, (std::vector<unsigned char>{0xFD, 0x00, 3, 3, 3, 23}));
    const unsigned char* leadEnd = notepos.data() + ins[0].noteposEnd;
    const unsigned char kDelta136[] = {0xFF, 0x88};
    EXPECT_NE(std::search(notepos.data() + 2, leadEnd, kDelta136, kDelta136 + 2), leadEnd);

    // The kick: tick 0 on rendered note 0, then every beat, the last on rendered note 1.
    const auto& kick = ins[10].events;
    EXPECT_EQ(notepos[ins[10].noteposStart], 0);
    EXPECT_EQ(kick.front().note, 0);
    EXPECT_EQ(kick.back().note, 1);
    for (std::size_t k = 1; k < kick.size(); ++k)
        EXPECT_EQ(kick[k].tick - kick[k - 1].tick, 4u);

    // The hats: every 2 ticks from 34 on for their first bars, and only ever on the eighths.
    const auto& hats = ins[7].events;
    ASSERT_GT(hats.size(), 64u);
    for (std::size_t k = 1; k <= 64; ++k)
        EXPECT_EQ(hats[k].tick - hats[k - 1].tick, 2u);
    for (const DecodedEvent& e : hats)
        EXPECT_EQ(e.tick % 2, 0u);
}

// The latest end decides whether the last notes fit the mix buffer and how long the song rings.
TEST(SongEvents, LatestRenderedNoteEndsAtSample6309126) {
    std::size_t latest = 0;
    for (const DecodedInstrument& ins : song().instruments)
        for (const DecodedEvent& e : ins.events)
            latest =
                std::max(latest, e.tick * std::size_t{kTickSamples} +
                                     decimatedLength(ins.record, ins.notes.lengthTicks[e.note]));
    EXPECT_EQ(latest, 6309126u);
    EXPECT_LE(latest, kMixSamples);
}

// A note held against another a semitone away in the same octave grates in any two pitched
// instruments; instruments with the same record sound alike, so within one timbre a held unison
// beats audibly too, however the two are spread over instruments. A note counts as sounding from
// its tick for its length (at least its attack and decay) and then half its release, by the
// record's times: 2^field units of 32,767 internal samples each.
TEST(SongEvents, NoPitchedNotesHoldASemitoneNorOneTimbreAUnisonLongerThanTwoTicks) {
    struct Sounding {
        int instrument, pitch;
        double from, to; // ticks
    };
    const auto segment = [](float field) { return std::round(std::exp2(field) * 32767.0); };
    std::vector<Sounding> notes;
    for (int i = 0; i < static_cast<int>(song().instruments.size()); ++i) {
        const DecodedInstrument& ins = song().instruments[i];
        if (ins.notes.pitchCount < 2) continue; // a drum: one pitch, its overlaps are rhythm
        for (const DecodedEvent& e : ins.events) {
            int pitch = 0;
            for (int p = 0; p < ins.notes.pitchCount; ++p)
                if (e.note >= ins.notes.pitches[p].firstNote)
                    pitch = ins.notes.pitches[p].noteNumber;
            const double held =
                std::max(double{kTickInternalSamples} * ins.notes.lengthTicks[e.note],
                         segment(ins.record.attack) + segment(ins.record.decay));
            const double span = (held + segment(ins.record.release) / 2) / kTickInternalSamples;
            notes.push_back({i, pitch, double(e.tick), e.tick + span});
        }
    }
    const auto sameTimbre = [](int a, int b) {
        return std::equal(song().instruments[a].recordBytes,
                          song().instruments[a].recordBytes + kRecordBytes,
                          song().instruments[b].recordBytes);
    };
    for (std::size_t a = 0; a < notes.size(); ++a)
        for (std::size_t b = a + 1; b < notes.size(); ++b) {
            const Sounding &x = notes[a], &y = notes[b];
            const bool semitone = std::abs(x.pitch - y.pitch) == 1;
            const bool unison = x.pitch == y.pitch && sameTimbre(x.instrument, y.instrument);
            if (!semitone && !unison) continue;
            EXPECT_LE(std::min(x.to, y.to) - std::max(x.from, y.from), 2.0)
                << "instrument " << x.instrument << " note " << x.pitch << " at tick " << x.from
                << " against instrument " << y.instrument << " note " << y.pitch << " at tick "
                << y.from;
        }
}

// The score names notes by pitch and length; those must be the instrument's own rendered notes,
// in the same order, or every event would play the wrong sound.
TEST(SongEvents, ScoreNotesAreTheInstrumentsRenderedNotes) {
    ASSERT_EQ(song().instruments.size(), std::size(song::kSongParts));
    for (std::size_t i = 0; i < std::size(song::kSongParts); ++i) {
        SCOPED_TRACE("instrument " + std::to_string(i));
        const NoteList& list = song().instruments[i].notes;
        const auto& named = song::kSongParts[i].notes;
        ASSERT_EQ(named.size(), static_cast<std::size_t>(list.renderedNoteCount));
        for (int p = 0; p < list.pitchCount; ++p) {
            const Pitch& pitch = list.pitches[p];
            for (int r = pitch.firstNote; r < pitch.firstNote + pitch.noteCount; ++r) {
                EXPECT_EQ(named[r].pitch, pitch.noteNumber) << "rendered note " << r;
                EXPECT_EQ(named[r].ticks, list.lengthTicks[r]) << "rendered note " << r;
            }
        }
    }
}

constexpr song::RenderedNote kTestNotes[] = {{48, 2}, {60, 4}, {63, 4}};
constexpr song::Alias kTestNames[] = {{"x", 0}};
constexpr song::Pattern kTestBars[] = {
    {"a", "C4:4 . . . x . . . Eb4:4+C4:4 . . . . . . . |"},
    {"b", ". . . . . . . . . . . . . . . x | x . . . . . . . . . . . . . . . |"},
};

TEST(SongNotation, GridsAndArrangementBecomeEventsInTimeOrder) {
    const song::Part part{kTestNotes, kTestNames, kTestBars, "- a | b*2"};
    const song::PartEvents events = song::flattenPart(part);
    const std::vector<std::pair<int, int>> expected = {{16, 1}, {20, 0}, {24, 2}, {24, 1},
                                                       {47, 0}, {48, 0}, {79, 0}, {80, 0}};
    std::vector<std::pair<int, int>> got;
    for (int k = 0; k < events.count; ++k)
        got.emplace_back(events.at[k].tick, events.at[k].note);
    EXPECT_EQ(got, expected);
}

TEST(SongNotation, DeltasTakeTwoBytesFrom128On) {
    struct Case {
        int tick;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {{0, {0}},
                          {127, {127}},
                          {128, {0xFF, 0x80}},
                          {136, {0xFF, 0x88}},
                          {512, {0xFD, 0x00}},
                          {32767, {0x80, 0xFF}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        const std::string grid = std::string(static_cast<std::size_t>(c.tick), '.') + " x" +
                                 std::string(static_cast<std::size_t>(15 - c.tick % 16), '.');
        const song::Pattern bars[] = {{"p", grid}};
        const song::Part parts[] = {{kTestNotes, kTestNames, bars, "p"}};
        const song::Streams streams = song::encodeSong(parts);
        EXPECT_EQ(std::vector<unsigned char>(streams.notepos.begin(),
                                             streams.notepos.begin() + streams.noteposSize),
                  c.bytes);
        EXPECT_EQ(streams.notesampSize, 2);
        EXPECT_EQ(streams.notesamp[1], 0xFF);
    }
}

TEST(SongNotation, MistakesAreRefused) {
    const song::Pattern bars[] = {{"short", "x . . ."},
                                  {"split", "x . . . | . . . . . . . . . . . . |"},
                                  {"unknown", "D4:4 . . . . . . . . . . . . . . . |"}};
    for (const char* arrangement : {"short", "split", "unknown", "missing"}) {
        SCOPED_TRACE(arrangement);
        const song::Part part{kTestNotes, kTestNames, bars, arrangement};
        EXPECT_ANY_THROW(song::flattenPart(part));
    }
}

} // namespace
} // namespace synth
