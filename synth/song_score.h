// The song, in C minor at about 114 BPM: four ticks to a beat, sixteen to a bar, 64 bars and
// a final hit on bar 64. Each instrument lists its rendered notes (its note list is encoded from
// them, in that order, so a note's position is the index the events name), its bar patterns,
// and where they play; its sound and name are in the table at the end. The notation and the
// rules the build checks are described in song_notation.h.
//
// Form (bars); the picture ends at tick 658.6, two ticks into bar 41, with the sound faded out:
//    0-3   intro: kick alone (short after its first bar), closed hats from the second half of
//          bar 2
//    4-11  groove: bass on a C pedal, snare on 4 only (the backbeat on 2 and 4 comes with the
//          pads); the bass starts its bar on the "and" of beat 1, off the kick
//   12-15  the pad's low voice enters alone: C C F Eb, with a pickup into bar 16
//   16-27  arrival: cycle A = | Cm | Cm | Fm/C | Eb | three times, hats on the off-beats and
//          beat 3, on every eighth from 24; crash from 24. The chord changes are rolled: the top
//          voice pushes a sixteenth early, the low voice takes the downbeat with the kick, the
//          middle voice follows a sixteenth late, so no two pad attacks land with the kick
//   28-31  breakdown: cycle A on the pads alone; the short kick and a snare roll out of it
//   32-39  the last build: a plucked lead over cycle B = | Cm | Ab/C | Fm/C | Eb |, then
//          | Cm | Ab/C | Fm/C | Gm7/C |; the high bell enters at 36 with short pings. The pluck
//          plays over C minor and rests where its C would cover the chord's root or third. It
//          rises in two halves: bars 32-35 over the short kick, one bass note a bar and no hats;
//          bars 36-39 with the full kick, the pushed bass, hats on every eighth and the cymbal's
//          rings. The last beat of bar 39 drops out (no kick, hats, snare, bass or pluck; the
//          pads' Gm7 short) so that the landing lands
//   40     landing: C minor on the downbeat with kick, snare, crash, the pads' C, G and (a
//          sixteenth late) Eb and the arpeggios' first note; the bass and the pluck follow. No
//          kick after the downbeat until the picture has ended: the chord rings alone through
//          the picture's last two seconds
// After the picture the soundtrack goes on (the whole song, --audio):
//   41-47  arpeggios: Cm Cm Cm Fm/C Eb Ab/C Bb/C
//   48-51  drive: Ab/C Fm/C Eb Cm, bass and snare back; the pads' last chord on bar 51
//   52-63  finale: cycle A three times, bell, pluck and arpeggios without pads, the singing line
//          of the arpeggios in its last four bars, where no pad chord holds
//   64     the last hit; the bell's long C rings out
//
// No two notes a semitone apart in one octave ring together in any pitched instruments, and
// within one timbre (the three pad voices) not two on one pitch either: the bell's and the
// arpeggios' long notes, which droop, sit where no pad chord holds. kBarChords names each
// bar's chord where the middle register voices it, and song_analysis checks it against what is
// heard; it leaves bars 49 and 50 and the finale unnamed, where the pluck's and arpeggios' C,
// F and Eb outweigh the pads' third or no pad plays.
#pragma once

#include "synth/song_notation.h"

namespace synth::song {

// The form's sections by first bar, for tools that measure the song section by section.
struct Section {
    std::string_view name;
    int firstBar;
};
inline constexpr Section kSongSections[] = {{"intro", 0},    {"groove", 4},     {"pad", 12},
                                            {"arrival", 16}, {"breakdown", 28}, {"build", 32},
                                            {"landing", 40}, {"arpeggios", 41}, {"drive", 48},
                                            {"finale", 52},  {"last hit", 64}};

// The chord each bar names, bar 0 first, "-" where none sounds: the root, "m" for minor, "7",
// and the bass after "/". Tools check what is heard against it.
inline constexpr std::string_view kBarChords =
    "- - - - | - - - - | - - - - | - - - - |"
    " Cm Cm Fm/C Eb | Cm Cm Fm/C Eb | Cm Cm Fm/C Eb | Cm Cm Fm/C Eb |"
    " Cm Ab/C Fm/C Eb | Cm Ab/C Fm/C Gm7/C | Cm Cm |"
    " Cm Cm Fm/C Eb Ab/C Bb/C | Ab/C - - Cm |"
    " - - - - | - - - - | - - - - | -";

// Instrument 0: plucked lead, from bar 32.
inline constexpr RenderedNote kPluckNotes[] = {{48, 3}, {48, 2}, {50, 3}, {53, 2},
                                               {60, 4}, {62, 4}, {63, 4}};
inline constexpr Pattern kPluckBars[] = {
    {"call", "C4:4 . . Eb4:4 . . C4:4 . . C3:3 . . . . . . |"},
    {"call2", "C4:4 . . Eb4:4 . . C4:4 . . C3:3 . . Eb4:4 . . . |"},
    {"call3", "C4:4 . . Eb4:4 . . C4:4 . . C3:2 . . Eb4:4 . . . |"},
    {"answer", "F3:2 . . . . . . . . . . . . . . . |"},
    {"pickup2", ". . . . . . . . . . . . . . Eb4:4 . |"},
    {"echo", ". . . . . . . . Eb4:4 . . . . . . . |"},
    {"fifth", ". . . D3:3 . . . . . . . . . . . . |"},
    {"land", ". . . C4:4 . . Eb4:4 . . . . . . . . . |"},
    {"fm-reply", "C4:4 . . D4:4 . . C4:4 . . . . . . . . . |"},
    {"lead-in", ". . . . . . . . . . . . D4:4 . . . |"},
    {"last", "C3:3 . . . . . . . . . . . . . . . |"},
};
// clang-format off
inline constexpr Part kPluck{kPluckNotes, {}, kPluckBars,
    "-*32 | call - answer - call - - fifth | land - | -*6 pickup2 answer echo call |"
    " call2 call2 fm-reply echo | call2 call3 fm-reply echo | call call fm-reply lead-in | last"};
// clang-format on

// Instrument 1: bass. C1 is the sub note, C2 and Eb2 the moving notes.
inline constexpr RenderedNote kBassNotes[] = {{24, 4}, {36, 6}, {36, 5}, {39, 3}};
inline constexpr Pattern kBassBars[] = {
    {"sub", "C1:4 . . . . . . . . . . . . . . . |"},
    {"sub-off", ". . C1:4 . . . . . . . . . . . . . |"},
    {"root", ". . C1:4 . . . . . . . C2:6 . . . . . |"},
    {"root-turn", ". . C1:4 . . . . . . . C2:5 . . Eb2:3 . . |"},
    {"root-push", ". . C1:4 . . . C1:4 . . . C2:6 . . . . . |"},
    {"fourth", ". . C2:6 . . . . . . . C2:5 . . . . . |"},
    {"third", ". . Eb2:3 . . . Eb2:3 . . . Eb2:3 . . . . . |"},
    {"third-run", ". . Eb2:3 . . . Eb2:3 . . . Eb2:3 . . . C2:5 . |"},
    {"last", "C1:4 . . . . . . . . . . . . . . . |"},
    {"late", ". . . . . . C1:4 . . . C2:6 . . . . . |"},
    {"end", "C1:4 . . . . . C2:6 . . . . . . . . . |"},
};
// clang-format off
inline constexpr Part kBass{kBassNotes, {}, kBassBars,
    "-*4 | sub sub-off*3 root*3 root-turn | root root fourth third |"
    " root root-push fourth third | root root-push fourth third |"
    " root root-push fourth third | -*4 |"
    " sub-off*3 third | root-push root-push fourth root | sub-off late |"
    " root-push root-push fourth third root-push root-push | root-push root-push fourth third |"
    " root-push root-push fourth third-run | root-push root-push fourth third-run |"
    " root-push root-push fourth third | end"};
// clang-format on

// Instrument 2: the pad's low voice (C, with F and Eb for the other chords) and its stabs.
inline constexpr RenderedNote kPadLowNotes[] = {
    {48, 3}, {48, 2}, {48, 1}, {60, 31}, {60, 20}, {60, 12}, {60, 8}, {60, 5},
    {60, 3}, {60, 2}, {60, 1}, {62, 5},  {62, 2},  {63, 15}, {63, 2}, {65, 16}};
inline constexpr Pattern kPadLowBars[] = {
    {"cm", "C4:31 . . . . . . . . . . . . . . . |"},
    {"cm-knock", ". . . . . . . . . . C3:2 . . . C3:1 . |"},
    {"cm-pulse3", ". . . . . . . C3:3 . . . C3:1 . C3:2 . . |"},
    {"fm", "F4:16 . . . . . . . . . . . . . . . |"},
    {"fm-pick", "F4:16 . . . . . . . . . . . . . . C3:1 |"},
    {"fm-pick2", "F4:16 . . . . . . . . . C3:2 . . . . C3:1 |"},
    {"eb", "Eb4:15 . . . . . . . . . . . . . . . |"},
    {"fm-push", "F4:16 . . . . . . . . . . . . . . Eb4:15 |"},
    {"fm-push2", "F4:16 . . . . . . . . . C3:2 . . . . Eb4:15 |"},
    {"eb-pick", ". . . . . . . . . . . . . . . C3:1 |"},
    {"cm-chop", ". . . C4:2 . . . C4:3 . . . C4:2 . C4:1 . . |"},
    {"cm-chop2", ". . C4:2 . . . C4:8 . . . . . . . C4:2 . |"},
    {"ab-chop", "C4:8 . . . . . . . . . . C4:5 . . . . |"},
    {"ab-low", "C3:3 . . . . . . . . . . C3:2 . . . . |"},
    {"g7", "D4:5 . . . . . . . . . . . . . . . |"},
    {"fm-chop", "F4:16 . . . . . . . . . C3:2 . . . . . |"},
    {"eb-chop", "Eb4:2 . . . . . Eb4:2 . . . . D4:5 . . . . |"},
    {"eb-chop2", "Eb4:2 . . . . . Eb4:2 . . . . . . . C3:1 . |"},
    {"bb-sus", "F4:16 . . . . . . D4:5 . . . . . . . . |"},
    {"stab", ". . . . C4:2 . . . C3:2 . C4:1 . C3:1 . C3:3 . |"},
    {"bb-lead", "F4:16 . . . . . . D4:5 . . . . . . D4:2 . |"},
    {"bb-sus2", "F4:16 . . . . . . D4:5 . . . . . . D4:2 . |"},
    {"land", "C4:20 . . . . . . . . . . . . . . . |"},
    {"ab-knock", "C4:12 . . . . . . . . . . . . . C3:1 . |"},
};
// clang-format off
inline constexpr Part kPadLow{kPadLowNotes, {}, kPadLowBars,
    "-*12 | cm cm-knock fm eb |"
    " cm - fm-push - | cm cm-pulse3 fm-push eb-pick |"
    " cm - fm-push - | cm - fm-push - |"
    " cm-chop ab-chop fm-chop eb-chop | cm-chop ab-low fm-chop g7 | land stab |"
    " cm-chop ab-chop fm-pick2 eb-chop2 ab-knock bb-sus2 |"
    " ab-low fm eb-chop2 cm"};
// clang-format on

// Instrument 3: the pad's middle voice (Eb, Ab, G) and its little turns between chords.
inline constexpr RenderedNote kPadMidNotes[] = {{51, 1},  {63, 31}, {63, 30}, {63, 23}, {63, 20},
                                                {63, 3},  {63, 2},  {63, 1},  {65, 5},  {65, 2},
                                                {67, 15}, {68, 16}, {70, 2}};
inline constexpr Pattern kPadMidBars[] = {
    {"pickup", ". . . . . . . . . . . . Bb4:2 . F4:2 . |"},
    {"eb31", ". Eb4:31 . . . . . . . . . . . . . . |"},
    {"eb30", ". Eb4:30 . . . . . . . . . . . . . . |"},
    {"eb23", ". Eb4:23 . . . . . . . . . . . . . . |"},
    {"eb20", ". Eb4:20 . . . . . . . . . . . . . . |"},
    {"eb31-on", "Eb4:31 . . . . . . . . . . . . . . . |"},
    {"ab", ". Ab4:16 . . . . . . . . . . . . . . |"},
    {"ab-grace", ". Ab4:16 . . . . . . . . . . Eb3:1 . . . |"},
    {"g", ". G4:15 . . . . . . . . . . . . . . |"},
    {"g-turn", ". G4:15 . . . . . . . . F4:5 . . . . . |"},
    {"eb-again", ". . . . . . . . . . Eb4:3 . . . . . |"},
    {"bb-stabs", ". . . . . . Bb4:2 . . . Bb4:2 . . . . . |"},
};
// clang-format off
inline constexpr Part kPadMid{kPadMidNotes, {}, kPadMidBars,
    "-*15 pickup |"
    " eb31 - ab - | eb30 - ab-grace - | eb23 - ab - | eb20 - ab - |"
    " eb31 ab ab g-turn | eb30 ab ab bb-stabs | eb23 - |"
    " eb23 eb-again ab g ab bb-stabs |"
    " ab ab g eb31-on"};
// clang-format on

// Instrument 4: the pad's top voice in the arrival: G over C minor, a sigh from Ab, the chord's
// third when the bar turns to Eb; it hands over to the pluck on bar 32.
inline constexpr RenderedNote kPadTopNotes[] = {{48, 2},  {55, 2},  {58, 4},  {58, 2},  {67, 30},
                                                {67, 23}, {67, 20}, {67, 18}, {67, 14}, {67, 12},
                                                {67, 8},  {67, 5},  {67, 2},  {67, 1},  {68, 5}};
inline constexpr Pattern kPadTopBars[] = {
    {"g20", "G4:20 . . . . . . . . . . . . . . . |"},
    {"g30", "G4:30 . . . . . . . . . . . . . . . |"},
    {"g23", "G4:23 . . . . . . . . . . . . . . . |"},
    {"g18", "G4:18 . . . . . . . . . . . . . . . |"},
    {"sigh", ". . . . . . . Ab4:5 . . . . . G4:1 . . |"},
    {"sigh2", ". . . . . Ab4:5 . . . . . G4:5 . . . . |"},
    {"bb", ". . . . . . . . . Bb3:2 . . . . . . |"},
    {"rise", ". . . . . . . . . . . Ab4:5 . . . . |"},
    {"low", ". . . . . . . C3:2 . . . . . . . . |"},
    {"eb14", ". G4:14 . Bb3:4 . . . . . . . . . . . G4:30 |"},
    {"eb12", ". G4:12 . Bb3:2 . . . . . . . . . . . G4:23 |"},
    {"eb8", ". G4:8 . . . . . . . G3:2 . . . . . G4:18 |"},
    {"handover", ". G4:2 . . . Bb3:2 . . . . . . C3:2 . . . |"},
    {"g8", ". G4:8 . . . . . . . . . . . . . . |"},
    {"land", "G4:23 . . . . . . . . . . . . . . . |"},
};
// clang-format off
inline constexpr Part kPadTop{kPadTopNotes, {}, kPadTopBars,
    "-*16 | g20 sigh - eb14 | - bb low eb12 | - rise - eb8 | - sigh2 - handover | -*7 g8 land"};
// clang-format on

// Instrument 5: the high bell, from bar 36, short over the pads' held chords.
inline constexpr RenderedNote kBellNotes[] = {{84, 58}, {84, 46}, {84, 30}, {84, 6},
                                              {86, 14}, {86, 3},  {87, 14}, {89, 2}};
inline constexpr Pattern kBellBars[] = {
    {"c30", "C6:30 . . . . . . . . . . . . . . . |"},
    {"c46", "C6:46 . . . . . . . . . . . . . . . |"},
    {"c58", "C6:58 . . . . . . . . . . . . . . . |"},
    {"ping", "C6:6 . . . . . . . . . . . . . . . |"},
    {"ping-late", ". . . . . . . . C6:6 . . . . . . . |"},
    {"fm-ping", "F6:2 . . . C6:6 . . . . . . . . . . . |"},
    {"d-ping", ". . . . . . . . D6:3 . . . . . . . |"},
    {"eb", "Eb6:14 . . . . . . . . . . . . . . . |"},
    {"d", "D6:14 . . . . . . . . . . . . . . . |"},
    {"rise", ". . . . . . . . D6:3 . . . Eb6:14 . . . |"},
    {"fm-fall", "F6:2 . Eb6:14 . . . . . . . . . . . . . |"},
    {"fm-fall2", "F6:2 . . . Eb6:14 . . . . . . . . . . . |"},
    {"d-late", ". . . . D6:14 . . . . . . . . . . . |"},
    {"cm-pings", "C6:6 . . . . . . . F6:2 . . . C6:6 . . . |"},
};
// clang-format off
inline constexpr Part kBell{kBellNotes, {}, kBellBars,
    "-*36 ping ping-late fm-ping d-ping | ping-late d-ping | - - ping - - - | ping-late - d-ping - |"
    " c30 - fm-fall d | c46 - - rise | cm-pings - fm-fall2 d-late | c58"};
// clang-format on

// Instrument 6: arpeggios and a singing line, from bar 40; before it, F4 and F5 on the beats of
// the Fm bars in the arrival and the build, under the pads' F and Ab, which alone sank under the
// kick's and the bass's C.
inline constexpr RenderedNote kArpNotes[] = {{60, 2},  {62, 2}, {63, 4}, {63, 2}, {65, 2}, {65, 1},
                                             {72, 8},  {72, 2}, {74, 8}, {74, 2}, {74, 1}, {75, 14},
                                             {75, 12}, {75, 4}, {75, 2}, {77, 6}, {77, 2}, {77, 1},
                                             {79, 4},  {79, 2}, {84, 2}};
inline constexpr Pattern kArpBars[] = {
    {"bb-enter", "D5:2 . F5:2 . G5:2 . D5:2 . F5:2 . G5:2 . F5:2 . D5:2 . |"},
    {"land", "C5:2 . . . . . . . . . . . . . . . |"},
    {"cm", "C5:2 . Eb5:2 . G5:2 . C6:2 . G5:2 . Eb5:2 . C5:2 . Eb5:2 . |"},
    {"cm2", "C4:2 . C5:2 . Eb5:2 . G5:2 . Eb5:2 . C5:2 . G5:4 . C6:2 . |"},
    {"fm", "F4:2 . C5:2 . F5:2 . C5:2 . F4:2 . C5:2 . F5:2 . Eb5:2 . |"},
    {"eb", "Eb4:2 . Eb5:2 . G5:2 . Eb5:2 . D5:2 . Eb5:2 . G5:2 . F5:2 . |"},
    {"ab", "C5:2 . Eb5:2 . F5:2 . C6:2 . F5:2 . Eb5:2 . C5:2 . Eb5:2 . |"},
    {"eb-run", "Eb4:4 . . . D4:2 . Eb4:2 . G5:2 . Eb5:2 . D5:2 . F5:2 . |"},
    {"ab-sing", "Eb5:14 . . . . . . . . . . . . . D5:2 . |"},
    {"fm-sing", "C5:8 . . . . . . . F5:6 . . . . . D5:2 . |"},
    {"eb-sing", "Eb5:12 . . . . . . . . . . . . . F5:2 . |"},
    {"cm-sing", "D5:8 . . . . . . . C5:8 . . . . . . . |"},
    {"cm-fall", "G5:4 . . . F5:2 . Eb5:2 . D5:2 . Eb5:4 . . . C5:2 . |"},
    {"fm-grace", "F4:2 . C5:2 . F5:1 . F5:2 . C5:2 . F4:1 . F4:2 . Eb5:2 . |"},
    {"bb-turn", "D5:2 . F5:2 . G5:2 . D5:2 . F5:2 . G5:2 . F5:2 . D5:1 . |"},
    {"after", ". . . . C5:2 . Eb5:2 . G5:2 . C6:2 . G5:2 Eb5:2 C5:2 Eb5:2 |"},
    {"cm-under", "C5:2 . Eb5:2 . G5:2 . Eb5:2 . G5:2 . Eb5:2 . C5:2 . G5:2 . |"},
    {"cm2-under", "C4:2 . C5:2 . Eb5:2 . G5:2 . Eb5:2 . C5:2 . G5:4 . Eb5:2 . |"},
    {"last", "C5:8 . . . . . . . . . . . . . . . |"},
    {"fm-f", "F4:2 . . . F5:2 . . . F4:2 . . . F5:2 . . . |"},
};
// clang-format off
inline constexpr Part kArp{kArpNotes, {}, kArpBars,
    "-*18 fm-f - | - - fm-f - | - - fm-f - | -*6 fm-f - | - - fm-f - |"
    " land after | cm cm2 fm eb ab bb-turn |"
    " ab fm eb-run cm |"
    " cm-under cm2-under fm eb | cm-under cm-fall fm-grace eb-run | ab-sing fm-sing eb-sing cm-sing |"
    " last"};
// clang-format on

// Instrument 7: closed hat on the eighths, a shorter tick on the beat and a longer one between;
// in the arrival's first two cycles only the off-beats and beat 3, so most strokes miss the
// kick's; none in the breakdown but its last bar, none in the build's first half and every
// eighth in its second but the last beat; none under the landing chord.
inline constexpr RenderedNote kHatNotes[] = {{60, 4}, {60, 2}};
inline constexpr Alias kHatNames[] = {{"o", 0}, {"x", 1}};
inline constexpr Pattern kHatBars[] = {
    {"enter", ". . o . x . o . x . o . x . o . |"}, {"groove", "x . o . x . o . x . o . x . o . |"},
    {"lift", "x . o . x . o . x . o . o . o . |"},  {"off", ". . o . . . o . . . o . . . o . |"},
    {"off3", ". . o . . . o . x . o . . . o . |"},  {"after", ". . . . x . o . x . o . x . o . |"},
    {"last", "x . o . x . o . x . o . . . . . |"},
};
// clang-format off
inline constexpr Part kHat{kHatNotes, kHatNames, kHatBars,
    "- - enter groove*12 lift | off3*8 groove*4 - - - off | -*4 groove*3 last | - after | groove*5 lift | groove groove groove lift |"
    " groove*7 last"};
// clang-format on

// Instrument 8: cymbal: X a long crash, r a short ring off the beat, t a tick.
inline constexpr RenderedNote kCymbalNotes[] = {{60, 16}, {60, 4}, {60, 2}};
inline constexpr Alias kCymbalNames[] = {{"X", 0}, {"r", 1}, {"t", 2}};
inline constexpr Pattern kCymbalBars[] = {
    {"crash", "X . . . . . . . . . . . . . . . |"},
    {"ring", ". . . . . . . . . . . . . . r . |"},
    {"build", ". . . . . . . . . . t . t . t . |"},
    {"build4", ". . . . . . . . t . t . t . t . |"},
};
// clang-format off
inline constexpr Part kCymbal{kCymbalNotes, kCymbalNames, kCymbalBars,
    "-*24 crash ring*3 -*4 | crash -*3 crash ring ring - | crash - | crash ring*5 |"
    " crash - ring ring | crash ring*7 | crash ring - build4 | crash"};
// clang-format on

// Instrument 9: snare on 4 in the groove, then on 2 and 4, with fills into bars 16 and 51, the hit
// that lands bar 40 after a bar with its beat 2 only, none in the breakdown but a roll out of it.
inline constexpr RenderedNote kSnareNotes[] = {{48, 1}};
inline constexpr Alias kSnareNames[] = {{"S", 0}};
inline constexpr Pattern kSnareBars[] = {
    {"back", ". . . . S . . . . . . . S . . . |"},
    {"fill", ". . . . S . . . . . . . S . S S |"},
    {"roll", ". . . . S . . . S . S . S S S S |"},
    {"late", ". . . . S . . . . . . . . . S . |"},
    {"hit", "S . . . . . . . . . . . . . . . |"},
    {"re-entry", "S . . . . . . . . . . . . . . . |"},
    {"drop", ". . . . S . . . . . . . . . . . |"},
    {"four", ". . . . . . . . . . . . S . . . |"},
};
// clang-format off
inline constexpr Part kSnare{kSnareNotes, kSnareNames, kSnareBars,
    "-*4 four*8 back*3 fill | back*12 - - - roll | back*7 drop hit back | back*6 | back back back fill |"
    " back*11 late | hit"};
// clang-format on

// Instrument 10: kick on the beats; K full length, k clipped to leave room for the bass on
// the off-beats where the arrangement is full. It rests in the breakdown but for its last bar,
// on the last beat before the landing and under the landing's chord.
inline constexpr RenderedNote kKickNotes[] = {{36, 4}, {36, 2}};
inline constexpr Alias kKickNames[] = {{"K", 0}, {"k", 1}};
inline constexpr Pattern kKickBars[] = {
    {"four", "K . . . K . . . K . . . K . . . |"}, {"push", "K . . . K . . . K . . . k . . . |"},
    {"one", "K . . . k . . . k . . . k . . . |"},  {"tight", "k . . . k . . . k . . . k . . . |"},
    {"last", "k . . . . . . . . . . . . . . . |"}, {"drop", "K . . . K . . . K . . . . . . . |"},
    {"land", "K . . . . . . . . . . . . . . . |"}, {"after", ". . . . k . . . k . . . k . . . |"},
};
// clang-format off
inline constexpr Part kKick{kKickNotes, kKickNames, kKickBars,
    "four one*3 four*3 push | four*7 push | one*12 - - - tight | tight*4 four*3 drop | land after |"
    " one*6 | one*4 | one*12 | last"};
// clang-format on

// The instruments' sounds, field by field (song_notation.h's Record gives the units).
// clang-format off
// The pluck: a square carrier on a triangle modulator whose depth dies away, 9 layers.
inline constexpr Record kPluckSound{
    .waveA = 2, .waveB = 4, .detuneA = 5, .detuneB = 5, .depthRand = 28, .depthBase = 22,
    .layers = 9, .seed = 13, .sustain = 10, .volume = 28, .pitchA = 0, .pitchB = 0,
    .pitchDecayA = -69, .pitchDecayB = 0, .depthDecay = -52,
    .drive = 0, .attack = -34, .decay = -7, .release = 5};
// The bass: one saturated parabola-on-saw layer that sweeps up six octaves into pitch.
inline constexpr Record kBassSound{
    .waveA = 3, .waveB = 1, .detuneA = 5, .detuneB = 5, .depthRand = 0, .depthBase = 12,
    .layers = 1, .seed = 12, .sustain = 8, .volume = 28, .pitchA = -72, .pitchB = 0,
    .pitchDecayA = -52, .pitchDecayB = -128, .depthDecay = -20,
    .drive = 24, .attack = -59, .decay = -27, .release = -64};
// The pad's three voices: parabola on triangle two octaves up, 16 layers, long release.
inline constexpr Record kPadSound{
    .waveA = 3, .waveB = 4, .detuneA = 5, .detuneB = 7, .depthRand = 20, .depthBase = 20,
    .layers = 16, .seed = 0, .sustain = 15, .volume = 28, .pitchA = 0, .pitchB = 24,
    .pitchDecayA = 0, .pitchDecayB = 0, .depthDecay = 0,
    .drive = 1, .attack = -55, .decay = 0, .release = 12};
// The bell and the arpeggios: saw an octave up sliding slowly down, on a square whose depth
// dies away.
inline constexpr Record kBellSound{
    .waveA = 1, .waveB = 2, .detuneA = 5, .detuneB = 24, .depthRand = 2, .depthBase = 10,
    .layers = 8, .seed = 5, .sustain = 12, .volume = 28, .pitchA = 12, .pitchB = 0,
    .pitchDecayA = -6, .pitchDecayB = 0, .depthDecay = -24,
    .drive = 0, .attack = -32, .decay = 0, .release = 12};
// The closed hat: sines five octaves up, one-sample attack and release.
inline constexpr Record kHatSound{
    .waveA = 0, .waveB = 0, .detuneA = 20, .detuneB = 15, .depthRand = 0, .depthBase = 5,
    .layers = 12, .seed = 37, .sustain = 1, .volume = 28, .pitchA = 60, .pitchB = 22,
    .pitchDecayA = 0, .pitchDecayB = 0, .depthDecay = 0,
    .drive = 20, .attack = -81, .decay = -10, .release = -120};
// The cymbal: the hat's sound with more drive and a long decay.
inline constexpr Record kCymbalSound{
    .waveA = 0, .waveB = 0, .detuneA = 20, .detuneB = 15, .depthRand = 0, .depthBase = 5,
    .layers = 12, .seed = 37, .sustain = 1, .volume = 28, .pitchA = 60, .pitchB = 22,
    .pitchDecayA = 0, .pitchDecayB = 0, .depthDecay = 0,
    .drive = 30, .attack = -81, .decay = 16, .release = -28};
// The snare: sine on the noise table, 20 layers, hard drive, no sustain.
inline constexpr Record kSnareSound{
    .waveA = 0, .waveB = 5, .detuneA = 30, .detuneB = 15, .depthRand = 0, .depthBase = 24,
    .layers = 20, .seed = 4, .sustain = 0, .volume = 28, .pitchA = 10, .pitchB = 0,
    .pitchDecayA = -60, .pitchDecayB = 0, .depthDecay = 0,
    .drive = 55, .attack = -59, .decay = -9, .release = 6};
// The kick: sine dropping 16 semitones into pitch on a deep parabola, negative sustain.
inline constexpr Record kKickSound{
    .waveA = 0, .waveB = 3, .detuneA = 0, .detuneB = 55, .depthRand = 3, .depthBase = 40,
    .layers = 32, .seed = 64, .sustain = -7, .volume = 28, .pitchA = 16, .pitchB = -91,
    .pitchDecayA = -58, .pitchDecayB = 0, .depthDecay = -20,
    .drive = 64, .attack = -120, .decay = -50, .release = 4};
// clang-format on

// The instruments in stream order.
inline constexpr Instrument kSongInstruments[] = {
    {"pluck", kPluckSound, kPluck},    {"bass", kBassSound, kBass},
    {"pad low", kPadSound, kPadLow},   {"pad mid", kPadSound, kPadMid},
    {"pad top", kPadSound, kPadTop},   {"bell", kBellSound, kBell},
    {"arp", kBellSound, kArp},         {"hat", kHatSound, kHat},
    {"cymbal", kCymbalSound, kCymbal}, {"snare", kSnareSound, kSnare},
    {"kick", kKickSound, kKick},
};

} // namespace synth::song
