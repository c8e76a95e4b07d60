// song_analysis: measures the song as a producer would, from the built song streams. It renders
// both channels with the song's renderer, keeps every rendered note, mixes them again in float
// (mastered, checked bit for bit against MusBuf) and prints: the mix's overs within the part the
// picture plays, also with each instrument left out; the mastered output's loudness, true peak,
// full-scale frames and DC for the picture and the whole song; RMS and peak per section; the
// last 100 ms before the picture ends; per bar the strongest pitch classes heard from the pitched
// instruments beside the chord the score names; and every held clash: a semitone between any
// pitched instruments, or a unison within one timbre. Takes no arguments; writes only to stdout;
// exits 1 if its mix disagrees with MusBuf, 2 if a named chord's root or third is not among its
// bar's four strongest pitch classes or a held clash remains.
#include "bench/audio_measures.h"
#include "driver/timeline.h"
#include "synth/envelope.h"
#include "synth/master.h"
#include "synth/song_score.h"
#include "synth/songdata.h"
#include "synth/synth.h"
#include "synth/wforms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kInstruments = static_cast<int>(std::size(synth::song::kSongInstruments));
// The score's names are string literals, so their views end in a zero.
const char* nameOf(int instrument) {
    return synth::song::kSongInstruments[instrument].name.data();
}
// Frames that start before the picture ends.
constexpr long kIntroFrames =
    (static_cast<long>(driver::kTimelineEndUnits) * driver::kTimelineUnitMs * kRate + 999) / 1000;
constexpr double kTick = synth::kTickSamples;

struct Event {
    long tick;
    int note;
};

struct Instrument {
    unsigned char record[synth::kRecordBytes];
    synth::Instrument fields;
    synth::NoteList list;
    std::vector<int> pitch; // per rendered note
    std::vector<Event> events;
    std::vector<float> notes[2]; // per channel: every rendered note, back to back
    std::vector<std::uint32_t> slots[2];
};

std::vector<Instrument> song(kInstruments);

// The streams as the renderer walks them: records, note lists, then each instrument's events.
void decodeStreams() {
    std::size_t inst = 0, pos = 0, samp = 0;
    for (Instrument& ins : song) {
        std::memcpy(ins.record, synth::instdata.data() + inst, synth::kRecordBytes);
        inst = synth::readInstrument(synth::instdata.data(), inst, ins.fields, ins.list);
        for (int p = 0; p < ins.list.pitchCount; ++p)
            ins.pitch.insert(ins.pitch.end(), ins.list.pitches[p].noteCount,
                             ins.list.pitches[p].noteNumber);
        long tick = 0;
        do {
            std::uint32_t delta = 0;
            pos = synth::readDelta(synth::notepos.data(), pos, delta);
            tick += delta;
            ins.events.push_back({tick, synth::notesamp[samp++]});
        } while (!synth::isEndByte(synth::notesamp[samp]));
        ++samp;
    }
}

bool keepNotes(const synth::RenderedNotes& notes, void*) {
    Instrument& ins = song[notes.instrument];
    const int ch = notes.offset / 2;
    ins.notes[ch].assign(notes.store, notes.store + notes.slots[notes.count]);
    ins.slots[ch].assign(notes.slots, notes.slots + notes.count + 1);
    return true;
}

constexpr unsigned kAll = (1u << kInstruments) - 1;
// The instruments above the bass: pluck, the pads, bell and arpeggios. The bass holds the
// chords' written bass (the "/C"), and its low partials would outweigh any upper voice.
constexpr unsigned kHarmony = ((1u << 7) - 1) & ~(1u << 1);

// Adds the events in the renderer's order (instrument by instrument, event by event), so each
// sum rounds exactly as the renderer's does; only the instruments in `mask` play.
std::vector<float> mixChannel(int ch, unsigned mask) {
    std::vector<float> mix(synth::kMusFrames + synth::kStoreSamples, 0.0f);
    for (int i = 0; i < kInstruments; ++i) {
        if ((mask & (1u << i)) == 0) continue;
        const Instrument& ins = song[i];
        for (const Event& e : ins.events) {
            const float* note = ins.notes[ch].data() + ins.slots[ch][e.note];
            const std::size_t length = ins.slots[ch][e.note + 1] - ins.slots[ch][e.note];
            float* out = mix.data() + e.tick * synth::kTickSamples;
            for (std::size_t k = 0; k < length; ++k)
                out[k] = out[k] + note[k];
        }
    }
    return mix;
}

double dB(double x) {
    return 20.0 * std::log10(std::max(x, 1e-12));
}

// A frame is clipped when either channel's mix lies beyond full scale, |x| > 1, where the
// conversion flattens it.
long clippedFrames(const std::vector<float> (&mix)[2], long from, long to) {
    long clipped = 0;
    for (long i = from; i < to; ++i)
        clipped += std::fabs(mix[0][i]) > 1.0f || std::fabs(mix[1][i]) > 1.0f;
    return clipped;
}

double peak(const std::vector<float> (&mix)[2], long from, long to) {
    double top = 0.0;
    for (long i = from; i < to; ++i)
        top = std::max({top, std::fabs(double{mix[0][i]}), std::fabs(double{mix[1][i]})});
    return top;
}

// RMS of what is heard: the converted 16-bit output of both channels, 1.0 = full scale.
double rms(long from, long to) {
    double sum = 0.0;
    for (long i = 2 * from; i < 2 * to; ++i)
        sum += static_cast<double>(synth::MusBuf[i]) * synth::MusBuf[i];
    return std::sqrt(sum / static_cast<double>(2 * (to - from))) / synth::finalamp;
}

std::string pitchName(int pitch) {
    static const char* kLetters[] = {"C",  "C#", "D",  "Eb", "E",  "F",
                                     "F#", "G",  "Ab", "A",  "Bb", "B"};
    return kLetters[pitch % 12] + std::to_string(pitch / 12 - 1);
}

// How long a note sounds, in ticks: its held part (the length, or attack and decay if longer)
// and the first half of its release, after which it has fallen below half its sustain level.
double soundingTicks(const synth::Instrument& ins, int lengthTicks) {
    const double release = std::lrint(std::exp2(ins.release) * synth::finalamp);
    const double held = static_cast<double>(synth::envelopeSpan(ins, lengthTicks)) - release -
                        synth::finalamp; // the span ends with the release and a tail of time 1
    return (held + release / 2) / synth::kTickInternalSamples;
}

// Returns the number of held clashes printed.
int printClashes() {
    std::printf("\nHeld clashes: two notes a semitone apart in one octave, in any pitched "
                "instruments, or on one pitch\nwithin one timbre (identical records), sounding "
                "together for more than 2 ticks. A note sounds from its\ntick for max(length, "
                "attack + decay) plus half its release.\n");
    int clashes = 0;
    for (int a = 0; a < kInstruments; ++a) {
        // Drums have one pitch each; their overlaps are rhythm, not harmony.
        if (song[a].list.pitchCount < 2) continue;
        for (int b = a; b < kInstruments; ++b) {
            if (song[b].list.pitchCount < 2) continue;
            const bool sameTimbre =
                std::memcmp(song[a].record, song[b].record, synth::kRecordBytes) == 0;
            for (std::size_t i = 0; i < song[a].events.size(); ++i) {
                for (std::size_t j = a == b ? i + 1 : 0; j < song[b].events.size(); ++j) {
                    const Event& x = song[a].events[i];
                    const Event& y = song[b].events[j];
                    const int px = song[a].pitch[x.note], py = song[b].pitch[y.note];
                    if (std::abs(px - py) != 1 && !(px == py && sameTimbre)) continue;
                    const double start = static_cast<double>(std::max(x.tick, y.tick));
                    const double end = std::min(
                        x.tick + soundingTicks(song[a].fields, song[a].list.lengthTicks[x.note]),
                        y.tick + soundingTicks(song[b].fields, song[b].list.lengthTicks[y.note]));
                    if (end - start <= 2.0) continue;
                    ++clashes;
                    std::printf("  bar %2ld: %-7s %-3s at %4ld (%2d) and %-7s %-3s at %4ld (%2d): "
                                "%4.1f ticks\n",
                                static_cast<long>(start) / synth::song::kBarTicks, nameOf(a),
                                pitchName(px).c_str(), x.tick, song[a].list.lengthTicks[x.note],
                                nameOf(b), pitchName(py).c_str(), y.tick,
                                song[b].list.lengthTicks[y.note], end - start);
                }
            }
        }
    }
    std::printf("  %d held clashes\n", clashes);
    return clashes;
}

// The band where the chords' voices have their fundamentals (pad C3 to the arpeggios' Eb5).
// Above it the pads' odd partials (a C pad's G, E, Bb and D) would outweigh the chord's third.
constexpr double kChordLowHz = 100.0, kChordHighHz = 640.0;

// A chord name's root and third as pitch classes: "Cm", "Ab/C", "Gm7/C" (a minor chord's
// "m", the bass after "/").
struct RootAndThird {
    int root, third;
};
RootAndThird rootAndThird(std::string_view chord) {
    constexpr std::string_view kLetters = "C D EF G A B";
    int root = static_cast<int>(kLetters.find(chord[0]));
    std::size_t pos = 1;
    if (pos < chord.size() && chord[pos] == 'b') --root, ++pos;
    if (pos < chord.size() && chord[pos] == '#') ++root, ++pos;
    const bool minor = pos < chord.size() && chord[pos] == 'm';
    root = (root + 12) % 12;
    return {root, (root + (minor ? 3 : 4)) % 12};
}

// Per bar, the four strongest pitch classes of the instruments above the bass (both channels,
// the chord band) beside the chord the score names. Returns the number of bars where the chord's
// root or third is not among them.
int printChords(const std::vector<float> (&pitched)[2]) {
    static const char* kClasses[] = {"C",  "C#", "D",  "Eb", "E",  "F",
                                     "F#", "G",  "Ab", "A",  "Bb", "B"};
    std::printf(
        "\nChords: the four strongest pitch classes of each bar's instruments above the bass "
        "(%.0f-%.0f Hz), in dB\nunder the strongest, beside the chord the score names; "
        "a named chord wants its root and third among them.\n",
        kChordLowHz, kChordHighHz);
    const long bar = synth::song::kBarTicks * synth::kTickSamples;
    int misses = 0, b = 0;
    for (std::string_view chart = synth::song::kBarChords; !chart.empty(); ++b) {
        while (!chart.empty() && (chart.front() == ' ' || chart.front() == '|'))
            chart.remove_prefix(1);
        const std::size_t end = std::min(chart.find(' '), chart.size());
        const std::string_view chord = chart.substr(0, end);
        chart.remove_prefix(end);
        if (chord.empty()) break;
        std::array<double, 12> energy{};
        for (const auto& channel : pitched) {
            const auto e =
                bench::pitchClassEnergy(channel, b * bar, (b + 1) * bar, kChordLowHz, kChordHighHz);
            for (int c = 0; c < 12; ++c)
                energy[c] += e[c];
        }
        int order[12];
        for (int c = 0; c < 12; ++c)
            order[c] = c;
        std::sort(order, order + 12, [&](int x, int y) { return energy[x] > energy[y]; });
        std::string heard = energy[order[0]] > 0 ? "" : "silent";
        for (int k = 0; k < 4 && energy[order[0]] > 0; ++k)
            heard += std::string(kClasses[order[k]]) + " " +
                     std::to_string(std::lrint(
                         10.0 * std::log10(energy[order[k]] / std::max(energy[order[0]], 1e-30)))) +
                     (k < 3 ? ", " : "");
        const char* verdict = "";
        if (chord != "-") {
            const RootAndThird want = rootAndThird(chord);
            const bool found = std::find(order, order + 4, want.root) != order + 4 &&
                               std::find(order, order + 4, want.third) != order + 4;
            verdict = found ? "ok" : "MISSING root or third";
            misses += !found;
        }
        std::printf("  bar %2d  %-6s %-34s %s\n", b, std::string(chord).c_str(), heard.c_str(),
                    verdict);
    }
    return misses;
}

// The converted output of one channel, 1.0 = full scale.
std::vector<float> output(int ch) {
    std::vector<float> out(synth::kMusFrames);
    for (std::size_t i = 0; i < synth::kMusFrames; ++i)
        out[i] = static_cast<float>(synth::MusBuf[2 * i + ch] / 32768.0);
    return out;
}

void printMastered(const char* part, const std::vector<float> (&out)[2], long to) {
    long full = 0;
    double dc[2] = {0, 0}, top = 0;
    for (long i = 0; i < to; ++i) {
        full +=
            std::abs(synth::MusBuf[2 * i]) >= 32767 || std::abs(synth::MusBuf[2 * i + 1]) >= 32767;
        for (int ch = 0; ch < 2; ++ch) {
            dc[ch] += out[ch][i];
            top = std::max(top, std::fabs(double{out[ch][i]}));
        }
    }
    const double tp = std::max(bench::truePeak(out[0], 0, to), bench::truePeak(out[1], 0, to));
    std::printf("%-8s %8ld   %6.1f   %+6.1f   %+6.1f    %6ld   %+.4f %+.4f\n", part, to,
                bench::integratedLoudness(out[0], out[1], 0, to), dB(tp), dB(top), full, dc[0] / to,
                dc[1] / to);
}

} // namespace

int main() {
    if (!synth::reserveMemory()) return std::puts("not enough memory for the song"), 1;
    decodeStreams();
    synth::buildWaveTables();
    for (const int offset : {0, 2})
        synth::genChannelObserved(offset, keepNotes, nullptr);
    std::vector<float> mix[2] = {mixChannel(0, kAll), mixChannel(1, kAll)};
    std::vector<std::int16_t> mastered(2 * synth::kMusFrames);
    for (int ch = 0; ch < 2; ++ch)
        synth::masterChannel(mix[ch].data(), synth::kMusFrames, mastered.data() + ch);
    for (std::size_t i = 0; i < 2 * synth::kMusFrames; ++i)
        if (mastered[i] != synth::MusBuf[i]) {
            std::printf("the mix differs from MusBuf at frame %zu\n", i / 2);
            return 1;
        }

    const long bar = 16 * synth::kTickSamples;
    std::printf("Song analysis: tick %u samples (%.2f ms), bar 16 ticks; the picture ends at "
                "%.3f s = tick %.1f (%ld frames).\nA frame is clipped when either channel's mix "
                "is beyond full scale (|x| > 1) before mastering.\n\n",
                synth::kTickSamples, 1000.0 * kTick / kRate, double(kIntroFrames) / kRate,
                double(kIntroFrames) / kTick, kIntroFrames);
    std::printf("While the picture plays: %ld clipped frames, peak %+.1f dBFS\n",
                clippedFrames(mix, 0, kIntroFrames), dB(peak(mix, 0, kIntroFrames)));
    std::printf("Clipped frames with one instrument left out:");
    for (int skip = 0; skip < kInstruments; ++skip) {
        const unsigned mask = kAll & ~(1u << skip);
        std::vector<float> without[2] = {mixChannel(0, mask), mixChannel(1, mask)};
        std::printf("%s %s %ld", skip % 6 == 0 ? "\n " : ",", nameOf(skip),
                    clippedFrames(without, 0, kIntroFrames));
    }

    const std::vector<float> out[2] = {output(0), output(1)};
    std::printf("\n\nMastered output (MusBuf): integrated loudness, true peak (4x oversampled), "
                "sample peak, frames\nwith a sample at full scale, mean per channel.\n"
                "part       frames     LUFS     dBTP     dBFS   full-scale   DC L    DC R\n");
    printMastered("picture", out, kIntroFrames);
    printMastered("whole", out, static_cast<long>(synth::kMusFrames));

    std::printf("\nsection     bars    RMS dBFS  mix peak dBFS  mix clipped frames\n");
    const auto& sections = synth::song::kSongSections;
    for (std::size_t s = 0; s < std::size(sections); ++s) {
        const long from = sections[s].firstBar * bar;
        const long to = s + 1 < std::size(sections) ? sections[s + 1].firstBar * bar
                                                    : static_cast<long>(synth::kMusFrames);
        const int lastBar = s + 1 < std::size(sections) ? sections[s + 1].firstBar - 1 : 64;
        std::printf("%-11s %2d-%-2d   %6.1f     %+6.1f          %6ld\n",
                    std::string(sections[s].name).c_str(), sections[s].firstBar, lastBar,
                    dB(rms(from, to)), dB(peak(mix, from, to)), clippedFrames(mix, from, to));
    }

    const long last = kIntroFrames - 1;
    std::printf("\nLast 100 ms before the picture ends: RMS %.1f dBFS; its last frame L %+.3f "
                "R %+.3f\n",
                dB(rms(kIntroFrames - kRate / 10, kIntroFrames)),
                synth::MusBuf[2 * last] / synth::finalamp,
                synth::MusBuf[2 * last + 1] / synth::finalamp);
    std::vector<float> pitched[2] = {mixChannel(0, kHarmony), mixChannel(1, kHarmony)};
    const int misses = printChords(pitched);
    const int clashes = printClashes();
    return misses + clashes == 0 ? 0 : 2;
}
