// The song's notation, read at compile time: each instrument has a name, a record of named
// fields, a palette of rendered notes (pitch and length in ticks, in note-list order), bar
// patterns written as a grid of ticks, and an arrangement naming one pattern after another.
// flattenPart turns a part into events and encodeSong turns all instruments into the three byte
// streams instdata, notepos and notesamp. Everything is constexpr; a mistake (a field out of its
// range, a palette out of order, an unknown name, a misplaced bar line) stops the build.
#pragma once

#include "synth/songformat.h"
#include "synth/wforms.h"

#include <array>
#include <span>
#include <string_view>

namespace synth::song {

inline constexpr int kBarTicks = 16; // four beats of four ticks
inline constexpr int kMaxPartEvents = 512;
inline constexpr int kMaxStreamBytes = 2048;

// An instrument record: one signed byte per field, in stream order; decodeRecord (songformat.h)
// scales each by its factor. Table numbers: 0 sine, 1 saw, 2 square, 3 parabola, 4 triangle,
// 5 noise (wforms.h).
struct Record {
    int waveA, waveB;         // carrier and modulator wave tables
    int detuneA, detuneB;     // a layer's random detune; 2^-10
    int depthRand, depthBase; // the modulation depth: random part 1/8, fixed part 4,096 entries
    int layers;               // unison layers, 1 to 127
    int seed;                 // the random state's start, 0 to 127, times 16,307
    int sustain, volume;      // 1/32 and 2^-16
    int pitchA, pitchB;       // start pitch offsets in semitones
    int pitchDecayA, pitchDecayB, depthDecay; // 2^-10, then cubed
    int drive, attack, decay, release;        // base-2 logarithms in eighths
};
static_assert(sizeof(Record) == kRecordBytes * sizeof(int), "one field per record byte");

// One rendered note of an instrument: a pitch (60 is middle C, 69 is 440 Hz) and a length.
struct RenderedNote {
    int pitch;
    int ticks;
};

// A short name for a rendered note, for parts where pitch names say little (drums).
struct Alias {
    std::string_view name;
    int note;
};

// A named run of whole bars. The grid spends one tick per character '.', one tick per note
// token (a name, or names joined by '+' to start together), ignores spaces, and checks that
// every '|' falls on a bar line. Note names are "Eb4:15": pitch, then the length in ticks.
struct Pattern {
    std::string_view name;
    std::string_view grid;
};

// One instrument's part. The arrangement lists pattern names in playing order: "name*3"
// repeats, "-" is a bar of rest, '|' separates sections for the reader and is ignored.
struct Part {
    std::span<const RenderedNote> notes;
    std::span<const Alias> aliases;
    std::span<const Pattern> patterns;
    std::string_view arrangement;
};

// One instrument of the song: its name (for tools and test messages), its sound and its part.
// The palette, Part::notes, is its note list: pitches from low to high, each pitch's lengths
// together and the longest first, since the pitch's layers are rendered over that span.
struct Instrument {
    std::string_view name;
    Record record;
    Part part;
};

struct Event {
    int tick;
    int note; // rendered-note index
};

struct PartEvents {
    std::array<Event, kMaxPartEvents> at{};
    int count = 0;
};

struct Streams {
    std::array<unsigned char, kMaxStreamBytes> instdata{};
    std::array<unsigned char, kMaxStreamBytes> notepos{};
    std::array<unsigned char, kMaxStreamBytes> notesamp{};
    int instdataSize = 0;
    int noteposSize = 0;
    int notesampSize = 0;
};

// Reached only in constant evaluation, where the throw becomes a compile error naming `what`.
constexpr void require(bool ok, const char* what) {
    if (!ok) throw what;
}

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr int parseNumber(std::string_view text) {
    require(!text.empty(), "a number is missing");
    int value = 0;
    for (char c : text) {
        require(isDigit(c), "not a number");
        value = value * 10 + (c - '0');
    }
    return value;
}

// "C4" is 60, "Eb4" 63, "F#3" 54.
constexpr int parsePitch(std::string_view name) {
    constexpr std::string_view kLetters = "C D EF G A B";
    require(name.size() >= 2, "a pitch needs a letter and an octave");
    const auto letter = kLetters.find(name[0]);
    require(name[0] != ' ' && letter != std::string_view::npos, "unknown pitch letter");
    int semitone = static_cast<int>(letter);
    std::size_t pos = 1;
    if (name[pos] == 'b')
        --semitone, ++pos;
    else if (name[pos] == '#')
        ++semitone, ++pos;
    return 12 * (parseNumber(name.substr(pos)) + 1) + semitone;
}

constexpr int noteIndex(const Part& part, std::string_view name) {
    for (const Alias& alias : part.aliases)
        if (alias.name == name) return alias.note;
    const auto colon = name.find(':');
    require(colon != std::string_view::npos, "a note is written pitch:ticks, e.g. Eb4:15");
    const RenderedNote wanted{parsePitch(name.substr(0, colon)),
                              parseNumber(name.substr(colon + 1))};
    for (std::size_t i = 0; i < part.notes.size(); ++i)
        if (part.notes[i].pitch == wanted.pitch && part.notes[i].ticks == wanted.ticks)
            return static_cast<int>(i);
    require(false, "the instrument has no such rendered note");
    return -1;
}

constexpr const Pattern& findPattern(const Part& part, std::string_view name) {
    for (const Pattern& pattern : part.patterns)
        if (pattern.name == name) return pattern;
    require(false, "the arrangement names an unknown pattern");
    return part.patterns[0];
}

constexpr bool isNameChar(char c) {
    return c != ' ' && c != '\n' && c != '.' && c != '|';
}

constexpr void addEvent(PartEvents& events, int tick, int note) {
    require(events.count < kMaxPartEvents, "too many events in one part");
    require(events.count == 0 || events.at[events.count - 1].tick <= tick,
            "events must come in time order");
    events.at[events.count++] = {tick, note};
}

// Adds the pattern's events from startTick on and returns its length in ticks.
constexpr int playPattern(const Part& part, const Pattern& pattern, int startTick,
                          PartEvents& events) {
    const std::string_view grid = pattern.grid;
    int tick = 0;
    for (std::size_t pos = 0; pos < grid.size();) {
        const char c = grid[pos];
        if (c == ' ' || c == '\n') {
            ++pos;
        } else if (c == '.') {
            ++tick, ++pos;
        } else if (c == '|') {
            require(tick % kBarTicks == 0, "a bar line falls inside a bar");
            ++pos;
        } else {
            std::size_t end = pos;
            while (end < grid.size() && isNameChar(grid[end]))
                ++end;
            std::string_view chord = grid.substr(pos, end - pos);
            while (!chord.empty()) {
                const auto plus = chord.find('+');
                addEvent(events, startTick + tick, noteIndex(part, chord.substr(0, plus)));
                chord = plus == std::string_view::npos ? "" : chord.substr(plus + 1);
            }
            ++tick, pos = end;
        }
    }
    require(tick > 0 && tick % kBarTicks == 0, "a pattern must fill whole bars");
    return tick;
}

constexpr PartEvents flattenPart(const Part& part) {
    PartEvents events;
    const std::string_view text = part.arrangement;
    int tick = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '|') {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n')
            ++end;
        std::string_view token = text.substr(pos, end - pos);
        pos = end;
        int repeats = 1;
        if (const auto star = token.find('*'); star != std::string_view::npos) {
            repeats = parseNumber(token.substr(star + 1));
            token = token.substr(0, star);
        }
        for (int r = 0; r < repeats; ++r)
            tick += token == "-" ? kBarTicks
                                 : playPattern(part, findPattern(part, token), tick, events);
    }
    require(events.count > 0, "every instrument plays at least once");
    return events;
}

constexpr void putByte(std::array<unsigned char, kMaxStreamBytes>& stream, int& size, int byte) {
    require(size < kMaxStreamBytes, "the song streams grew too long");
    stream[size++] = static_cast<unsigned char>(byte);
}

// A delta up to 127 is one byte; a longer one is the complement of its high byte, then its low
// byte, so 512 is 0xFD 0x00 and even 136 takes two bytes (0xFF 0x88).
constexpr void putDelta(Streams& out, int delta) {
    require(delta >= 0 && delta <= 32767, "an event delta must fit 15 bits");
    if (delta <= 127) {
        putByte(out.notepos, out.noteposSize, delta);
    } else {
        putByte(out.notepos, out.noteposSize, 255 - (delta >> 8));
        putByte(out.notepos, out.noteposSize, delta & 255);
    }
}

// The record's fields in stream order.
constexpr std::array<int, kRecordBytes> recordBytes(const Record& r) {
    return {r.waveA,     r.waveB,  r.detuneA,     r.detuneB,     r.depthRand,
            r.depthBase, r.layers, r.seed,        r.sustain,     r.volume,
            r.pitchA,    r.pitchB, r.pitchDecayA, r.pitchDecayB, r.depthDecay,
            r.drive,     r.attack, r.decay,       r.release};
}

constexpr void putRecord(Streams& out, const Record& r) {
    for (int byte : recordBytes(r)) {
        require(byte >= -128 && byte <= 127, "a record field is a signed byte, -128 to 127");
        putByte(out.instdata, out.instdataSize, byte);
    }
    // The first byte must not read as an end byte, and the tables end at kWaveTables.
    require(r.waveA >= 0 && r.waveA < kWaveTables, "waveA names one of the wave tables");
    require(r.waveB >= 0 && r.waveB < kWaveTables, "waveB names one of the wave tables");
    require(r.layers >= 1, "an instrument has 1 to 127 layers");
    require(r.seed >= 0, "a seed is 0 to 127");
}

// The note list from the palette: the first pitch's note byte, a later pitch's step byte
// (semitones above the last, less one), each pitch's lengths, 0; 0xFF ends the list. Pitches
// stop at 127, which keeps every step byte below 128 and a layer's phase below 2^46 table
// entries even with the widest pitch offset and the longest length, well inside the 2^51 where
// the fast render's rounding of a table index holds (kernels_impl.h).
constexpr void putNoteList(Streams& out, std::span<const RenderedNote> notes) {
    require(!notes.empty(), "an instrument has at least one rendered note");
    require(notes.size() <= kMaxRenderedNotes, "events name at most 128 rendered notes");
    int previousPitch = -1;
    for (std::size_t first = 0; first < notes.size();) {
        const int pitch = notes[first].pitch;
        require(pitch >= 0 && pitch <= 127, "a pitch is a note number, 0 to 127");
        require(pitch > previousPitch,
                "the palette lists pitches from low to high, each pitch's lengths together");
        // Counted from -1, the step byte of the first pitch is its note number.
        putByte(out.instdata, out.instdataSize, pitch - previousPitch - 1);
        std::size_t end = first;
        for (; end < notes.size() && notes[end].pitch == pitch; ++end) {
            require(notes[end].ticks >= 1 && notes[end].ticks <= 255, "a length is 1 to 255 ticks");
            require(notes[end].ticks <= notes[first].ticks,
                    "every pitch lists its longest length first");
            for (std::size_t k = first; k < end; ++k)
                require(notes[k].ticks != notes[end].ticks, "a rendered note is listed once");
            putByte(out.instdata, out.instdataSize, notes[end].ticks);
        }
        putByte(out.instdata, out.instdataSize, 0);
        previousPitch = pitch;
        first = end;
    }
    putByte(out.instdata, out.instdataSize, 0xFF);
}

constexpr void putEvents(Streams& out, const Part& part) {
    const PartEvents events = flattenPart(part);
    int previous = 0;
    for (int i = 0; i < events.count; ++i) {
        putDelta(out, events.at[i].tick - previous);
        previous = events.at[i].tick;
        putByte(out.notesamp, out.notesampSize, events.at[i].note);
    }
    putByte(out.notesamp, out.notesampSize, 0xFF);
}

// The three streams, instrument after instrument; a last 0xFF in instdata ends the song.
constexpr Streams encodeSong(std::span<const Instrument> instruments) {
    require(!instruments.empty(), "a song has at least one instrument");
    Streams out;
    for (std::size_t i = 0; i < instruments.size(); ++i) {
        require(!instruments[i].name.empty(), "every instrument has a name");
        for (std::size_t k = 0; k < i; ++k)
            require(instruments[k].name != instruments[i].name, "instrument names are unique");
        putRecord(out, instruments[i].record);
        putNoteList(out, instruments[i].part.notes);
        putEvents(out, instruments[i].part);
    }
    putByte(out.instdata, out.instdataSize, 0xFF);
    return out;
}

} // namespace synth::song
