// The song's events as the renderer reads them: per instrument the event count, first and last
// tick and the rendered notes played; the stream sizes and their byte-level landmarks; the
// latest sample any note reaches; and the score's rendered notes against the note lists the
// renderer reads. Also the compile-time notation on small hand-made instruments: records and
// palettes as bytes, grids and arrangements as events.
#include "synth/envelope.h"
#include "synth/song_score.h"
#include "synth/songdata.h"
#include "synth/songformat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {
namespace {

constexpr std::size_t kInstruments = std::size(song::kSongInstruments);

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

// The decoded instrument the score names `name`.
const DecodedInstrument& instrumentNamed(std::string_view name) {
    for (std::size_t i = 0; i < kInstruments && i < song().instruments.size(); ++i)
        if (song::kSongInstruments[i].name == name) return song().instruments[i];
    throw std::invalid_argument("the score has no instrument " + std::string(name));
}

TEST(SongEvents, StreamsAreConsumedExactlyWithOneEndBytePerInstrument) {
    ASSERT_EQ(song().instruments.size(), kInstruments);
    EXPECT_EQ(song().instdataUsed, instdata.size());
    EXPECT_EQ(song().noteposUsed, notepos.size());
    EXPECT_EQ(song().notesampUsed, notesamp.size());
    for (const DecodedInstrument& ins : song().instruments)
        EXPECT_EQ(ins.terminator, 0xFF);
}

TEST(SongEvents, EachInstrumentMatchesTheSummary) {
    struct Row {
        std::string_view name;
        std::size_t events;
        std::uint32_t first, last;
        std::size_t notesPlayed;
    };
    constexpr Row kSummary[] = {
        {"pluck", 60, 512, 1024, 7},   {"bass", 136, 64, 1030, 4},    {"pad low", 71, 192, 816, 16},
        {"pad mid", 33, 252, 816, 11}, {"pad top", 22, 256, 640, 15}, {"bell", 24, 576, 1024, 8},
        {"arp", 179, 288, 1024, 21},   {"hat", 365, 34, 954, 2},      {"cymbal", 33, 384, 1024, 3},
        {"snare", 114, 76, 1024, 1},   {"kick", 240, 0, 1024, 2}};
    ASSERT_EQ(song().instruments.size(), kInstruments);
    ASSERT_EQ(std::size(kSummary), kInstruments) << "one row per instrument of the score";
    for (std::size_t i = 0; i < kInstruments; ++i) {
        SCOPED_TRACE("instrument " + std::to_string(i));
        EXPECT_EQ(kSummary[i].name, song::kSongInstruments[i].name);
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
    // The lead's first delta is two bytes even though its low byte is 0; 136 takes two as well.
    const DecodedInstrument& lead = instrumentNamed("pluck");
    const std::vector<unsigned char> leadStart(notepos.begin() + lead.noteposStart,
                                               notepos.begin() + lead.noteposStart + 6);
    EXPECT_EQ(leadStart, (std::vector<unsigned char>{0xFD, 0x00, 3, 3, 3, 23}));
    const unsigned char* leadEnd = notepos.data() + lead.noteposEnd;
    const unsigned char kDelta136[] = {0xFF, 0x88};
    EXPECT_NE(
        std::search(notepos.data() + lead.noteposStart + 2, leadEnd, kDelta136, kDelta136 + 2),
        leadEnd);

    // The kick: tick 0 on rendered note 0, then on beats only, the last on rendered note 1; it
    // rests in the breakdown but for its last bar, on the beat before the landing and after the
    // landing's downbeat until the picture has ended (tick 658.6), so the show ends on the chord.
    const auto& kick = instrumentNamed("kick").events;
    EXPECT_EQ(notepos[instrumentNamed("kick").noteposStart], 0);
    EXPECT_EQ(kick.front().note, 0);
    EXPECT_EQ(kick.back().note, 1);
    std::vector<std::uint32_t> gaps;
    for (std::size_t k = 1; k < kick.size(); ++k) {
        EXPECT_EQ(kick[k].tick % 4, 0u);
        if (kick[k].tick - kick[k - 1].tick != 4) gaps.push_back(kick[k - 1].tick);
    }
    EXPECT_EQ(gaps, (std::vector<std::uint32_t>{444, 632, 640}));

    // The hats: every 2 ticks from 34 on for their first bars, and only ever on the eighths.
    const auto& hats = instrumentNamed("hat").events;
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

// The score names notes by pitch and length; the note list the renderer reads, encoded from the
// same palette, must give them back in the same order, or every event would play the wrong sound.
TEST(SongEvents, ScoreNotesAreTheInstrumentsRenderedNotes) {
    ASSERT_EQ(song().instruments.size(), kInstruments);
    for (std::size_t i = 0; i < kInstruments; ++i) {
        SCOPED_TRACE(song::kSongInstruments[i].name);
        const NoteList& list = song().instruments[i].notes;
        const auto& named = song::kSongInstruments[i].part.notes;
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

// Every field a different value, so one written to another field's byte shows.
// clang-format off
constexpr song::Record kTestRecord{
    .waveA = 3, .waveB = 5, .detuneA = -5, .detuneB = 7, .depthRand = -9, .depthBase = 11,
    .layers = 13, .seed = 17, .sustain = -19, .volume = 23, .pitchA = -29, .pitchB = 31,
    .pitchDecayA = -37, .pitchDecayB = 41, .depthDecay = -43,
    .drive = 47, .attack = -53, .decay = 59, .release = -61};
// clang-format on
constexpr song::Pattern kOneBar[] = {{"p", "x . . . . . . . . . . . . . . . |"}};

song::Streams encodeOne(std::span<const song::RenderedNote> notes) {
    const song::Instrument instruments[] = {
        {"test", kTestRecord, {notes, kTestNames, kOneBar, "p"}}};
    return song::encodeSong(instruments);
}

// Each named field reaches the decoded field of its name, scaled by the factor the format gives
// that field: an exact integer, a power of two, a twelfth for semitones, cubes of 2^-10 steps.
TEST(SongNotation, RecordFieldsDecodeUnderTheirNames) {
    const Instrument ins = decodeRecord(encodeOne(kTestNotes).instdata.data());
    const auto cubed = [](long byte) { return static_cast<float>(byte * byte * byte * 0x1p-30); };
    const double twelfth = 0.0833333358168602; // the single-precision factor, as a double
    EXPECT_EQ(ins.waveA, 3 * 65536);
    EXPECT_EQ(ins.waveB, 5 * 65536);
    EXPECT_EQ(ins.detuneA, -5 * 0x1p-10f);
    EXPECT_EQ(ins.detuneB, 7 * 0x1p-10f);
    EXPECT_EQ(ins.depthRand, -9 / 8.0f);
    EXPECT_EQ(ins.depthBase, 11 * 4096.0f);
    EXPECT_EQ(ins.layers, 13);
    EXPECT_EQ(ins.seed, 17 * 16307);
    EXPECT_EQ(ins.sustain, -19 / 32.0f);
    EXPECT_EQ(ins.volume, 23 * 0x1p-16f);
    EXPECT_EQ(ins.pitchA, static_cast<float>(-29 * twelfth));
    EXPECT_EQ(ins.pitchB, static_cast<float>(31 * twelfth));
    EXPECT_EQ(ins.pitchDecayA, cubed(-37));
    EXPECT_EQ(ins.pitchDecayB, cubed(41));
    EXPECT_EQ(ins.depthDecay, cubed(-43));
    EXPECT_EQ(ins.drive, 47 / 8.0f);
    EXPECT_EQ(ins.attack, -53 / 8.0f);
    EXPECT_EQ(ins.decay, 59 / 8.0f);
    EXPECT_EQ(ins.release, -61 / 8.0f);
}

// A palette becomes the note list byte by byte: the first pitch's note byte, then each pitch's
// step (semitones above the last, less one), every pitch's lengths and a 0, and 0xFF; a last
// 0xFF ends the song.
TEST(SongNotation, PalettesBecomeNoteLists) {
    struct Case {
        std::vector<song::RenderedNote> notes;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {{{48, 3}, {48, 2}, {50, 3}, {53, 2}, {60, 4}, {62, 4}, {63, 4}},
         {48, 3, 2, 0, 1, 3, 0, 2, 2, 0, 6, 4, 0, 1, 4, 0, 0, 4, 0, 0xFF, 0xFF}},
        {{{60, 16}, {60, 4}, {60, 2}}, {60, 16, 4, 2, 0, 0xFF, 0xFF}},
        {{{0, 255}, {1, 1}, {127, 7}}, {0, 255, 0, 0, 1, 0, 125, 7, 0, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first pitch " << c.notes.front().pitch);
        const song::Streams streams = encodeOne(c.notes);
        EXPECT_EQ(std::vector<unsigned char>(streams.instdata.begin() + kRecordBytes,
                                             streams.instdata.begin() + streams.instdataSize),
                  c.bytes);
    }
}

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
        const song::Instrument instruments[] = {
            {"test", kTestRecord, {kTestNotes, kTestNames, bars, "p"}}};
        const song::Streams streams = song::encodeSong(instruments);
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
